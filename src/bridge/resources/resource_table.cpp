#include "bridge/resources/resource_table.h"

#include <vector>

namespace orvel::bridge {

std::optional<ResourceId> ResourceTable::add(Page& page, std::shared_ptr<Resource> resource) {
    if (count(page) >= kMaxPerPage) return std::nullopt;
    ResourceId rid = next_id_++;
    entries_.emplace(rid, Entry{&page, std::move(resource)});
    return rid;
}

std::shared_ptr<Resource> ResourceTable::find_any(const Page& page, ResourceId rid) const {
    auto it = entries_.find(rid);
    if (it == entries_.end() || it->second.page != &page) return nullptr;
    return it->second.resource;
}

bool ResourceTable::close(const Page& page, ResourceId rid) {
    auto it = entries_.find(rid);
    if (it == entries_.end() || it->second.page != &page) return false;
    auto resource = std::move(it->second.resource);
    entries_.erase(it);
    resource->released();
    return true;
}

void ResourceTable::release_all(const Page& page) {
    // Take them out first: a release may reach back into the table.
    std::vector<std::shared_ptr<Resource>> gone;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.page == &page) {
            gone.push_back(std::move(it->second.resource));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& resource : gone) resource->released();
}

std::size_t ResourceTable::count(const Page& page) const {
    std::size_t n = 0;
    for (const auto& [rid, entry] : entries_)
        if (entry.page == &page) ++n;
    return n;
}

std::string resource_not_found_text(ResourceId rid) { return "resource " + std::to_string(rid) + " not found"; }

}  // namespace orvel::bridge
