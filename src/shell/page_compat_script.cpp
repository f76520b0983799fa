#include "shell/page_compat_script.h"

#include "bridge/json.h"

namespace orvel::shell {
namespace {

// Everything is taken before a page script can replace it. Each property
// keeps the attributes the engine gave it.
constexpr const char* kScript = R"JS((function () {
  'use strict';
  var languages = __ORVEL_LANGUAGES__;
  var O = Object;
  var describe = O.getOwnPropertyDescriptor;
  var define = O.defineProperty;
  var apply = Reflect.apply;

  if (languages.length > 1 && typeof Navigator === 'function') {
    var list = O.freeze(languages);
    var own = describe(Navigator.prototype, 'languages');
    if (own && own.configurable && own.get) {
      define(Navigator.prototype, 'languages', {
        get: describe({ get languages() { return list; } }, 'languages').get,
        enumerable: own.enumerable, configurable: true
      });
    }
  }

  var N = typeof Notification === 'function' ? Notification : null;
  var asked = N && describe(N, 'requestPermission');
  if (asked && typeof asked.value === 'function') {
    var ask = asked.value;
    var resolved = Promise.resolve.bind(Promise);
    var then = Promise.prototype.then;
    // WebKit keeps Notification.permission as a value it replaces.
    var permission = function () {
      var now = describe(N, 'permission');
      return !now ? 'default' : now.get ? apply(now.get, N, []) : now.value;
    };
    define(N, 'requestPermission', {
      value: { requestPermission: function (callback) {
        var now = permission();
        if (now !== 'granted' && now !== 'denied') return apply(ask, N, arguments);
        var answer = resolved(now);
        if (typeof callback === 'function') apply(then, answer, [function (value) { callback(value); }]);
        return answer;
      } }.requestPermission,
      writable: asked.writable, enumerable: asked.enumerable, configurable: asked.configurable
    });
  }
})();
)JS";

}  // namespace

std::string page_compat_script(const std::vector<std::string>& languages) {
    std::string script = kScript;
    const std::string placeholder = "__ORVEL_LANGUAGES__";
    script.replace(script.find(placeholder), placeholder.size(), bridge::to_json_text(Json(languages), true));
    return script;
}

}  // namespace orvel::shell
