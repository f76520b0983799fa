#include "bridge/call_answer.h"

namespace orvel::bridge {

std::string answer_text(const CallAnswer& answer) {
    Json json = Json::object();
    json["id"] = answer.id;
    json["ok"] = answer.ok;
    json["value"] = answer.value;
    return to_json_text(json, true);
}

std::string settle_script(const CallAnswer& answer) {
    // The answer is a JSON text inside a JSON string: no page data can end
    // the string or the call early.
    return "window.__ORVEL_BRIDGE__.settle(" + to_json_text(Json(answer_text(answer)), true) + ");";
}

}  // namespace orvel::bridge
