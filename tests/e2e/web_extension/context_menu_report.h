#pragma once

#include <webkit2/webkit-web-extension.h>

void report_context_menus(WebKitWebExtension* extension);
