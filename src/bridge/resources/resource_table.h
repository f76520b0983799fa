// Objects a page made that live on the native side (images, menus, menu
// items), each under a numeric resource id. Every web view has its own
// share: an id is looked up only among the calling web view's objects, and
// a web view's objects go when it closes or a new document commits in it.
// Ids are never reused, so an id from another web view or one already
// closed is simply not found. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orvel::bridge {

class Page;

using ResourceId = std::int64_t;

class Resource {
public:
    virtual ~Resource() = default;
    // The page no longer holds this object by its id.
    virtual void released() {}
};

class ResourceTable {
public:
    // A page may hold this many objects at once; a page that keeps making
    // objects without closing them gets an error rather than the memory.
    static constexpr std::size_t kMaxPerPage = 4096;

    // The new object's id, or nothing when the page already holds the most.
    std::optional<ResourceId> add(Page& page, std::shared_ptr<Resource> resource);

    // The page's object `rid`, when it exists and is a T.
    template <class T>
    std::shared_ptr<T> find(const Page& page, ResourceId rid) const {
        return std::dynamic_pointer_cast<T>(find_any(page, rid));
    }
    std::shared_ptr<Resource> find_any(const Page& page, ResourceId rid) const;

    // False when the page has no object `rid`.
    bool close(const Page& page, ResourceId rid);
    // Drops everything the page holds.
    void release_all(const Page& page);

    std::size_t count(const Page& page) const;

private:
    struct Entry {
        const Page* page;
        std::shared_ptr<Resource> resource;
    };
    std::map<ResourceId, Entry> entries_;
    ResourceId next_id_ = 1;
};

// "resource <rid> not found": the one answer for an unknown, closed or
// foreign id, so a page learns nothing about other web views' objects.
std::string resource_not_found_text(ResourceId rid);

}  // namespace orvel::bridge
