// The WebView2 interfaces this program calls or implements, declared from the
// runtime's published interface reference: identifiers, and every table slot
// up to the last one we use. Slots we never touch are `Unused` placeholders
// named after the method that sits there. webview2_slot_table.cpp checks the
// position of every slot we use.
#pragma once

#include <eventtoken.h>
#include <objidl.h>
#include <windows.h>

#include "com_base.h"

namespace orvel::win::webview2 {

using com::Extends;
using com::InvokeTable;
using com::InvokeTable1;
using com::Unknown;
using com::UnknownSlots;
using com::Unused;

// Enumerations are 32-bit integers.
using COREWEBVIEW2_MOVE_FOCUS_REASON = INT32;
inline constexpr COREWEBVIEW2_MOVE_FOCUS_REASON COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC = 0;
using COREWEBVIEW2_WEB_RESOURCE_CONTEXT = INT32;
inline constexpr COREWEBVIEW2_WEB_RESOURCE_CONTEXT COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0;
// Flags; ALL is every bit of the 32-bit value.
using COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS = UINT32;
inline constexpr COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL =
    0xFFFFFFFF;
inline constexpr COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT = 0x1;
inline constexpr COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER =
    0x2;
inline constexpr COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER =
    0x4;
using COREWEBVIEW2_PROCESS_FAILED_KIND = INT32;
inline constexpr COREWEBVIEW2_PROCESS_FAILED_KIND COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED = 0;
inline constexpr COREWEBVIEW2_PROCESS_FAILED_KIND COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED = 1;
inline constexpr COREWEBVIEW2_PROCESS_FAILED_KIND COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE = 2;
inline constexpr COREWEBVIEW2_PROCESS_FAILED_KIND COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED = 3;
// The values a failed navigation reports, in the runtime's order.
using COREWEBVIEW2_WEB_ERROR_STATUS = INT32;
enum : COREWEBVIEW2_WEB_ERROR_STATUS {
    COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN = 0,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT = 1,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED = 2,
    COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS = 3,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED = 4,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID = 5,
    COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE = 6,
    COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT = 7,
    COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE = 8,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED = 9,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET = 10,
    COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED = 11,
    COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT = 12,
    COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED = 13,
    COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED = 14,
    COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED = 15,
    COREWEBVIEW2_WEB_ERROR_STATUS_UNEXPECTED_ERROR = 16,
};
// What a page asks for, in the runtime's order; a newer runtime may add more.
using COREWEBVIEW2_PERMISSION_KIND = INT32;
enum : COREWEBVIEW2_PERMISSION_KIND {
    COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION = 0,
    COREWEBVIEW2_PERMISSION_KIND_MICROPHONE = 1,
    COREWEBVIEW2_PERMISSION_KIND_CAMERA = 2,
    COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION = 3,
    COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS = 4,
    COREWEBVIEW2_PERMISSION_KIND_OTHER_SENSORS = 5,
    COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ = 6,
    COREWEBVIEW2_PERMISSION_KIND_MULTIPLE_AUTOMATIC_DOWNLOADS = 7,
    COREWEBVIEW2_PERMISSION_KIND_FILE_READ_WRITE = 8,
    COREWEBVIEW2_PERMISSION_KIND_AUTOPLAY = 9,
    COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS = 10,
    COREWEBVIEW2_PERMISSION_KIND_MIDI_SYSTEM_EXCLUSIVE_MESSAGES = 11,
    COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT = 12,
    COREWEBVIEW2_PERMISSION_KIND_PERSISTENT_STORAGE = 13,  // SDK 1.0.3912.50
    // SDK 1.0.4402.50, named in that order after 13; the shell refuses both
    // whatever their numbers, so a wrong guess here only changes a trace.
    COREWEBVIEW2_PERMISSION_KIND_LOCAL_NETWORK = 14,
    COREWEBVIEW2_PERMISSION_KIND_LOOPBACK_NETWORK = 15,
};
// DEFAULT leaves the request to the runtime's own prompt.
using COREWEBVIEW2_PERMISSION_STATE = INT32;
enum : COREWEBVIEW2_PERMISSION_STATE {
    COREWEBVIEW2_PERMISSION_STATE_DEFAULT = 0,
    COREWEBVIEW2_PERMISSION_STATE_ALLOW = 1,
    COREWEBVIEW2_PERMISSION_STATE_DENY = 2,
};

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2WebMessageReceivedEventArgs;
struct ICoreWebView2NewWindowRequestedEventArgs;
struct ICoreWebView2WebResourceRequestedEventArgs;
struct ICoreWebView2WebResourceRequest;
struct ICoreWebView2WebResourceResponse;
struct ICoreWebView2NavigationStartingEventArgs;
struct ICoreWebView2ContentLoadingEventArgs;
struct ICoreWebView2ProcessFailedEventArgs;
struct ICoreWebView2NavigationCompletedEventArgs;
struct ICoreWebView2PermissionRequestedEventArgs;
struct ICoreWebView2DownloadStartingEventArgs;
struct ICoreWebView2NotificationReceivedEventArgs;

// ---- Completion and event handlers (implemented by this program) ----------

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
                                   ICoreWebView2Environment*>> {
    static constexpr IID iid = {0x4E8A3389, 0xC9D8, 0x4BD2, {0xB6, 0xB5, 0x12, 0x4F, 0xEE, 0x6C, 0xC1, 0x4D}};
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
                                   ICoreWebView2Controller*>> {
    static constexpr IID iid = {0x6C4819F3, 0xC9B7, 0x4260, {0x81, 0x27, 0xC9, 0xF5, 0xBD, 0xE7, 0xF6, 0x8C}};
};

struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT,
                                   LPCWSTR>> {
    static constexpr IID iid = {0xB99369F3, 0x9B11, 0x47B5, {0xBC, 0x6F, 0x8E, 0x78, 0x95, 0xFC, 0xEA, 0x17}};
};

struct ICoreWebView2ExecuteScriptCompletedHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2ExecuteScriptCompletedHandler, HRESULT, LPCWSTR>> {
    static constexpr IID iid = {0x49511172, 0xCC67, 0x4BCA, {0x99, 0x23, 0x13, 0x71, 0x12, 0xF4, 0xC4, 0xCC}};
};

struct ICoreWebView2WebMessageReceivedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                   ICoreWebView2WebMessageReceivedEventArgs*>> {
    static constexpr IID iid = {0x57213F19, 0x00E6, 0x49FA, {0x8E, 0x07, 0x89, 0x8E, 0xA0, 0x1E, 0xCB, 0xD2}};
};

struct ICoreWebView2NewWindowRequestedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                   ICoreWebView2NewWindowRequestedEventArgs*>> {
    static constexpr IID iid = {0xD4C185FE, 0xC81C, 0x4989, {0x97, 0xAF, 0x2D, 0x3F, 0xA7, 0xAB, 0x56, 0x51}};
};

struct ICoreWebView2WindowCloseRequestedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2WindowCloseRequestedEventHandler, ICoreWebView2*, Unknown*>> {
    static constexpr IID iid = {0x5C19E9E0, 0x092F, 0x486B, {0xAF, 0xFA, 0xCA, 0x82, 0x31, 0x91, 0x30, 0x39}};
};

struct ICoreWebView2WebResourceRequestedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                                   ICoreWebView2WebResourceRequestedEventArgs*>> {
    static constexpr IID iid = {0xAB00B74C, 0x15F1, 0x4646, {0x80, 0xE8, 0xE7, 0x63, 0x41, 0xD2, 0x5D, 0x71}};
};

struct ICoreWebView2NavigationStartingEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                   ICoreWebView2NavigationStartingEventArgs*>> {
    static constexpr IID iid = {0x9ADBE429, 0xF36D, 0x432B, {0x9D, 0xDC, 0xF8, 0x88, 0x1F, 0xBD, 0x76, 0xE3}};
};

struct ICoreWebView2ContentLoadingEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2ContentLoadingEventHandler, ICoreWebView2*,
                                   ICoreWebView2ContentLoadingEventArgs*>> {
    static constexpr IID iid = {0x364471E7, 0xF2BE, 0x4910, {0xBD, 0xBA, 0xD7, 0x20, 0x77, 0xD5, 0x1C, 0x4B}};
};

struct ICoreWebView2ProcessFailedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2*,
                                   ICoreWebView2ProcessFailedEventArgs*>> {
    static constexpr IID iid = {0x79E0AEA4, 0x990B, 0x42D9, {0xAA, 0x1D, 0x0F, 0xCC, 0x2E, 0x5B, 0xC7, 0xF1}};
};

struct ICoreWebView2NavigationCompletedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2NavigationCompletedEventHandler, ICoreWebView2*,
                                   ICoreWebView2NavigationCompletedEventArgs*>> {
    static constexpr IID iid = {0xD33A35BF, 0x1C49, 0x4F98, {0x93, 0xAB, 0x00, 0x6E, 0x05, 0x33, 0xFE, 0x1C}};
};

struct ICoreWebView2PermissionRequestedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2*,
                                   ICoreWebView2PermissionRequestedEventArgs*>> {
    static constexpr IID iid = {0x15E1C6A3, 0xC72A, 0x4DF3, {0x91, 0xD7, 0xD0, 0x97, 0xFB, 0xEC, 0x6B, 0xFD}};
};

struct ICoreWebView2SetPermissionStateCompletedHandler
    : Extends<Unknown, InvokeTable1<ICoreWebView2SetPermissionStateCompletedHandler, HRESULT>> {
    static constexpr IID iid = {0xFC77FB30, 0x9C9E, 0x4076, {0xB8, 0xC7, 0x76, 0x44, 0xA7, 0x03, 0xCA, 0x1B}};
};

struct ICoreWebView2PermissionSettingCollectionView;
struct ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler, HRESULT,
                                   ICoreWebView2PermissionSettingCollectionView*>> {
    static constexpr IID iid = {0x38274481, 0xA15C, 0x4563, {0x94, 0xCF, 0x99, 0x0E, 0xDC, 0x9A, 0xEB, 0x95}};
};

struct ICoreWebView2DownloadStartingEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2DownloadStartingEventHandler, ICoreWebView2*,
                                   ICoreWebView2DownloadStartingEventArgs*>> {
    static constexpr IID iid = {0xEFEDC989, 0xC396, 0x41CA, {0x83, 0xF7, 0x07, 0xF8, 0x45, 0xA5, 0x57, 0x24}};
};

struct ICoreWebView2NotificationReceivedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2NotificationReceivedEventHandler, ICoreWebView2*,
                                   ICoreWebView2NotificationReceivedEventArgs*>> {
    static constexpr IID iid = {0x89C5D598, 0x8788, 0x423B, {0xBE, 0x97, 0xE6, 0xE0, 0x1C, 0x0F, 0x9E, 0xE3}};
};

// ---- Environment options (implemented by this program) ----------------------

struct ICoreWebView2EnvironmentOptions;
struct ICoreWebView2EnvironmentOptionsTable {
    UnknownSlots unknown;                                                                             // 0-2
    HRESULT(STDMETHODCALLTYPE* get_AdditionalBrowserArguments)(ICoreWebView2EnvironmentOptions*, LPWSTR*);  // 3
    HRESULT(STDMETHODCALLTYPE* put_AdditionalBrowserArguments)(ICoreWebView2EnvironmentOptions*, LPCWSTR);  // 4
    HRESULT(STDMETHODCALLTYPE* get_Language)(ICoreWebView2EnvironmentOptions*, LPWSTR*);                    // 5
    HRESULT(STDMETHODCALLTYPE* put_Language)(ICoreWebView2EnvironmentOptions*, LPCWSTR);                    // 6
    HRESULT(STDMETHODCALLTYPE* get_TargetCompatibleBrowserVersion)(ICoreWebView2EnvironmentOptions*, LPWSTR*);  // 7
    HRESULT(STDMETHODCALLTYPE* put_TargetCompatibleBrowserVersion)(ICoreWebView2EnvironmentOptions*, LPCWSTR);  // 8
    HRESULT(STDMETHODCALLTYPE* get_AllowSingleSignOnUsingOSPrimaryAccount)(ICoreWebView2EnvironmentOptions*, BOOL*);  // 9
    HRESULT(STDMETHODCALLTYPE* put_AllowSingleSignOnUsingOSPrimaryAccount)(ICoreWebView2EnvironmentOptions*, BOOL);   // 10
};
struct ICoreWebView2EnvironmentOptions : Extends<Unknown, ICoreWebView2EnvironmentOptionsTable> {
    static constexpr IID iid = {0x2FDE08A8, 0x1E9A, 0x4766, {0x8C, 0x05, 0x95, 0xA9, 0xCE, 0xB9, 0xD1, 0xC5}};
};

// ---- Environment ------------------------------------------------------------

struct ICoreWebView2EnvironmentTable {
    UnknownSlots unknown;  // 0-2
    HRESULT(STDMETHODCALLTYPE* CreateCoreWebView2Controller)(
        ICoreWebView2Environment*, HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*);  // 3
    HRESULT(STDMETHODCALLTYPE* CreateWebResourceResponse)(ICoreWebView2Environment*, IStream* content, int status,
                                                         LPCWSTR reason, LPCWSTR headers,
                                                         ICoreWebView2WebResourceResponse** response);  // 4
};
struct ICoreWebView2Environment : Extends<Unknown, ICoreWebView2EnvironmentTable> {
    static constexpr IID iid = {0xB96D755E, 0x0319, 0x4E92, {0xA2, 0x96, 0x23, 0x43, 0x6F, 0x46, 0xA1, 0xFC}};
};

// ---- Controller ---------------------------------------------------------------

struct ICoreWebView2ControllerTable {
    UnknownSlots unknown;                                                                // 0-2
    Unused get_IsVisible;                                                                // 3
    HRESULT(STDMETHODCALLTYPE* put_IsVisible)(ICoreWebView2Controller*, BOOL);          // 4
    Unused get_Bounds;                                                                   // 5
    HRESULT(STDMETHODCALLTYPE* put_Bounds)(ICoreWebView2Controller*, RECT);             // 6
    Unused zoom_factor_and_its_event[5];                                                 // 7-11
    HRESULT(STDMETHODCALLTYPE* MoveFocus)(ICoreWebView2Controller*, COREWEBVIEW2_MOVE_FOCUS_REASON);  // 12
    Unused focus_and_accelerator_key_events[8];                                          // 13-20
    Unused get_ParentWindow;                                                             // 21
    Unused put_ParentWindow;                                                             // 22
    HRESULT(STDMETHODCALLTYPE* NotifyParentWindowPositionChanged)(ICoreWebView2Controller*);  // 23
    HRESULT(STDMETHODCALLTYPE* Close)(ICoreWebView2Controller*);                              // 24
    HRESULT(STDMETHODCALLTYPE* get_CoreWebView2)(ICoreWebView2Controller*, ICoreWebView2**);  // 25
};
struct ICoreWebView2Controller : Extends<Unknown, ICoreWebView2ControllerTable> {
    static constexpr IID iid = {0x4D00C0D1, 0x9434, 0x4EB6, {0x80, 0x78, 0x86, 0x97, 0xA5, 0x60, 0x33, 0x4F}};
};

struct ICoreWebView2Controller4;
struct ICoreWebView2Controller4Table {
    ICoreWebView2ControllerTable controller;                                     // 0-25
    Unused controller2_and_3[10];                                                // 26-35
    Unused get_AllowExternalDrop;                                                // 36
    HRESULT(STDMETHODCALLTYPE* put_AllowExternalDrop)(ICoreWebView2Controller4*, BOOL);  // 37
};
struct ICoreWebView2Controller4 : Extends<ICoreWebView2Controller, ICoreWebView2Controller4Table> {
    static constexpr IID iid = {0x97D418D5, 0xA426, 0x4E49, {0xA1, 0x51, 0xE1, 0xA1, 0x0F, 0x32, 0x7D, 0x9E}};
};

// ---- The web view -------------------------------------------------------------

// Every remove_XXX slot: takes the token its add_XXX gave.
using RemoveHandler = HRESULT(STDMETHODCALLTYPE*)(ICoreWebView2*, EventRegistrationToken);

struct ICoreWebView2Table {
    UnknownSlots unknown;                                                                  // 0-2
    HRESULT(STDMETHODCALLTYPE* get_Settings)(ICoreWebView2*, ICoreWebView2Settings**);     // 3
    HRESULT(STDMETHODCALLTYPE* get_Source)(ICoreWebView2*, LPWSTR* uri);                  // 4
    HRESULT(STDMETHODCALLTYPE* Navigate)(ICoreWebView2*, LPCWSTR uri);                     // 5
    HRESULT(STDMETHODCALLTYPE* NavigateToString)(ICoreWebView2*, LPCWSTR html);           // 6
    HRESULT(STDMETHODCALLTYPE* add_NavigationStarting)(ICoreWebView2*, ICoreWebView2NavigationStartingEventHandler*,
                                                      EventRegistrationToken*);  // 7
    RemoveHandler remove_NavigationStarting;                                               // 8
    HRESULT(STDMETHODCALLTYPE* add_ContentLoading)(ICoreWebView2*, ICoreWebView2ContentLoadingEventHandler*,
                                                  EventRegistrationToken*);  // 9
    RemoveHandler remove_ContentLoading;                                                   // 10
    Unused source_and_history_events[4];                                     // 11-14
    HRESULT(STDMETHODCALLTYPE* add_NavigationCompleted)(ICoreWebView2*, ICoreWebView2NavigationCompletedEventHandler*,
                                                       EventRegistrationToken*);  // 15
    RemoveHandler remove_NavigationCompleted;                                              // 16
    // The child-frame counterpart of NavigationStarting, with the same handler and arguments.
    HRESULT(STDMETHODCALLTYPE* add_FrameNavigationStarting)(ICoreWebView2*, ICoreWebView2NavigationStartingEventHandler*,
                                                           EventRegistrationToken*);  // 17
    RemoveHandler remove_FrameNavigationStarting;                                          // 18
    Unused add_FrameNavigationCompleted;                                                   // 19
    Unused remove_FrameNavigationCompleted;                                                // 20
    Unused add_ScriptDialogOpening;                                                        // 21
    Unused remove_ScriptDialogOpening;                                                     // 22
    HRESULT(STDMETHODCALLTYPE* add_PermissionRequested)(ICoreWebView2*, ICoreWebView2PermissionRequestedEventHandler*,
                                                       EventRegistrationToken*);  // 23
    RemoveHandler remove_PermissionRequested;                                              // 24
    HRESULT(STDMETHODCALLTYPE* add_ProcessFailed)(ICoreWebView2*, ICoreWebView2ProcessFailedEventHandler*,
                                                 EventRegistrationToken*);  // 25
    RemoveHandler remove_ProcessFailed;                                                    // 26
    HRESULT(STDMETHODCALLTYPE* AddScriptToExecuteOnDocumentCreated)(
        ICoreWebView2*, LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*);  // 27
    Unused RemoveScriptToExecuteOnDocumentCreated;                                         // 28
    HRESULT(STDMETHODCALLTYPE* ExecuteScript)(ICoreWebView2*, LPCWSTR script,
                                             ICoreWebView2ExecuteScriptCompletedHandler*);  // 29
    Unused CapturePreview;                                                                 // 30
    HRESULT(STDMETHODCALLTYPE* Reload)(ICoreWebView2*);                                    // 31
    Unused PostWebMessageAsJson;                                                           // 32
    HRESULT(STDMETHODCALLTYPE* PostWebMessageAsString)(ICoreWebView2*, LPCWSTR message);  // 33
    HRESULT(STDMETHODCALLTYPE* add_WebMessageReceived)(ICoreWebView2*, ICoreWebView2WebMessageReceivedEventHandler*,
                                                      EventRegistrationToken*);  // 34
    RemoveHandler remove_WebMessageReceived;                                               // 35
    Unused devtools_process_and_history[8];                                      // 36-43
    HRESULT(STDMETHODCALLTYPE* add_NewWindowRequested)(ICoreWebView2*, ICoreWebView2NewWindowRequestedEventHandler*,
                                                      EventRegistrationToken*);  // 44
    RemoveHandler remove_NewWindowRequested;                                               // 45
    Unused add_DocumentTitleChanged;                                             // 46
    Unused remove_DocumentTitleChanged;                                          // 47
    Unused host_objects_devtools_and_full_screen[7];                             // 48-54
    HRESULT(STDMETHODCALLTYPE* add_WebResourceRequested)(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventHandler*,
                                                        EventRegistrationToken*);  // 55
    RemoveHandler remove_WebResourceRequested;                                             // 56
    HRESULT(STDMETHODCALLTYPE* AddWebResourceRequestedFilter)(ICoreWebView2*, LPCWSTR uri,
                                                             COREWEBVIEW2_WEB_RESOURCE_CONTEXT);  // 57
    Unused RemoveWebResourceRequestedFilter;                                                      // 58
    HRESULT(STDMETHODCALLTYPE* add_WindowCloseRequested)(ICoreWebView2*, ICoreWebView2WindowCloseRequestedEventHandler*,
                                                        EventRegistrationToken*);  // 59
    RemoveHandler remove_WindowCloseRequested;                                             // 60
};
struct ICoreWebView2 : Extends<Unknown, ICoreWebView2Table> {
    static constexpr IID iid = {0x76ECEACB, 0x0462, 0x4D94, {0xAC, 0x83, 0x42, 0x3A, 0x67, 0x93, 0x77, 0x5E}};
};

// How much memory the web view should aim for (SDK 1.0.1823.32): LOW while
// the window is minimised; scripts keep running either way.
using COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL = INT32;
inline constexpr COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_NORMAL = 0;
inline constexpr COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL_LOW = 1;
// DownloadStarting (SDK 1.0.902.49): the runtime saves to ResultFilePath
// once the event completes, unless Cancel was set.
struct ICoreWebView2_4;
struct ICoreWebView2_4Table {
    ICoreWebView2Table webview;  // 0-60
    Unused webview_2_to_3[12];   // 61-72
    Unused add_FrameCreated;     // 73
    Unused remove_FrameCreated;  // 74
    HRESULT(STDMETHODCALLTYPE* add_DownloadStarting)(ICoreWebView2_4*, ICoreWebView2DownloadStartingEventHandler*,
                                                    EventRegistrationToken*);  // 75
    HRESULT(STDMETHODCALLTYPE* remove_DownloadStarting)(ICoreWebView2_4*, EventRegistrationToken);  // 76
};
struct ICoreWebView2_4 : Extends<ICoreWebView2, ICoreWebView2_4Table> {
    static constexpr IID iid = {0x20D02D59, 0x6DF2, 0x42DC, {0xBD, 0x06, 0xF9, 0x8A, 0x69, 0x4B, 0x13, 0x02}};
};

// The web view's profile (SDK 1.0.1210.39), whose fourth interface keeps a
// permission state per origin (SDK 1.0.1661.34) that every later check of
// that origin and kind sees, unlike a request's own answer.
struct ICoreWebView2Profile;
struct ICoreWebView2_13;
struct ICoreWebView2_13Table {
    ICoreWebView2_4Table webview_4;  // 0-76
    Unused webview_5_to_12[28];      // 77-104
    HRESULT(STDMETHODCALLTYPE* get_Profile)(ICoreWebView2_13*, ICoreWebView2Profile**);  // 105
};
struct ICoreWebView2_13 : Extends<ICoreWebView2_4, ICoreWebView2_13Table> {
    static constexpr IID iid = {0xF75F09A8, 0x667E, 0x4983, {0x88, 0xD6, 0xC8, 0x77, 0x3F, 0x31, 0x5E, 0x84}};
};
struct ICoreWebView2ProfileTable {
    UnknownSlots unknown;  // 0-2
    Unused profile[7];     // 3-9: name, private mode, paths, colour scheme
};
struct ICoreWebView2Profile : Extends<Unknown, ICoreWebView2ProfileTable> {
    static constexpr IID iid = {0x79110AD3, 0xCD5D, 0x4373, {0x8B, 0xC3, 0xC6, 0x06, 0x58, 0xF1, 0x7A, 0x5F}};
};
struct ICoreWebView2Profile4;
struct ICoreWebView2Profile4Table {
    ICoreWebView2ProfileTable profile;  // 0-9
    Unused profile_2_to_3[5];           // 10-14
    HRESULT(STDMETHODCALLTYPE* SetPermissionState)(ICoreWebView2Profile4*, COREWEBVIEW2_PERMISSION_KIND, LPCWSTR origin,
                                                  COREWEBVIEW2_PERMISSION_STATE,
                                                  ICoreWebView2SetPermissionStateCompletedHandler*);  // 15
    HRESULT(STDMETHODCALLTYPE* GetNonDefaultPermissionSettings)(
        ICoreWebView2Profile4*, ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler*);  // 16
};
struct ICoreWebView2Profile4 : Extends<ICoreWebView2Profile, ICoreWebView2Profile4Table> {
    static constexpr IID iid = {0x8F4AE680, 0x192E, 0x4EC8, {0x83, 0x3A, 0x21, 0xCF, 0xAD, 0xAE, 0xF6, 0x28}};
};

// One state the profile keeps, and the list of them all. The list's index
// getter comes before its count, unlike the string collections.
struct ICoreWebView2PermissionSetting;
struct ICoreWebView2PermissionSettingTable {
    UnknownSlots unknown;                                                                                     // 0-2
    HRESULT(STDMETHODCALLTYPE* get_PermissionKind)(ICoreWebView2PermissionSetting*, COREWEBVIEW2_PERMISSION_KIND*);  // 3
    HRESULT(STDMETHODCALLTYPE* get_PermissionOrigin)(ICoreWebView2PermissionSetting*, LPWSTR*);                // 4
    HRESULT(STDMETHODCALLTYPE* get_PermissionState)(ICoreWebView2PermissionSetting*, COREWEBVIEW2_PERMISSION_STATE*);  // 5
};
struct ICoreWebView2PermissionSetting : Extends<Unknown, ICoreWebView2PermissionSettingTable> {
    static constexpr IID iid = {0x792B6ECA, 0x5576, 0x421C, {0x91, 0x19, 0x74, 0xEB, 0xB3, 0xA4, 0xFF, 0xB3}};
};
struct ICoreWebView2PermissionSettingCollectionView;
struct ICoreWebView2PermissionSettingCollectionViewTable {
    UnknownSlots unknown;  // 0-2
    HRESULT(STDMETHODCALLTYPE* GetValueAtIndex)(ICoreWebView2PermissionSettingCollectionView*, UINT32,
                                                ICoreWebView2PermissionSetting**);                   // 3
    HRESULT(STDMETHODCALLTYPE* get_Count)(ICoreWebView2PermissionSettingCollectionView*, UINT32*);  // 4
};
struct ICoreWebView2PermissionSettingCollectionView : Extends<Unknown, ICoreWebView2PermissionSettingCollectionViewTable> {
    static constexpr IID iid = {0xF5596F62, 0x3DE5, 0x47B1, {0x91, 0xE8, 0xA4, 0x10, 0x4B, 0x59, 0x6B, 0x96}};
};

struct ICoreWebView2_19;
struct ICoreWebView2_19Table {
    ICoreWebView2_13Table webview_13;  // 0-105
    Unused webview_14_to_18[13];       // 106-118
    Unused get_MemoryUsageTargetLevel;  // 119
    HRESULT(STDMETHODCALLTYPE* put_MemoryUsageTargetLevel)(ICoreWebView2_19*,
                                                          COREWEBVIEW2_MEMORY_USAGE_TARGET_LEVEL);  // 120
};
struct ICoreWebView2_19 : Extends<ICoreWebView2_13, ICoreWebView2_19Table> {
    static constexpr IID iid = {0x6921F954, 0x79B0, 0x437F, {0xA9, 0x97, 0xC8, 0x58, 0x11, 0x89, 0x7C, 0x68}};
};

// Its request filter also covers
// requests from service and shared workers and from every frame.
struct ICoreWebView2_22;
struct ICoreWebView2_22Table {
    ICoreWebView2_19Table webview_19;   // 0-120
    Unused webview_20_to_21[2];         // 121-122
    HRESULT(STDMETHODCALLTYPE* AddWebResourceRequestedFilterWithRequestSourceKinds)(
        ICoreWebView2_22*, LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS);                      // 123
    Unused RemoveWebResourceRequestedFilterWithRequestSourceKinds;           // 124
};
struct ICoreWebView2_22 : Extends<ICoreWebView2_19, ICoreWebView2_22Table> {
    static constexpr IID iid = {0xDB75DFC7, 0xA857, 0x4632, {0xA3, 0x98, 0x69, 0x69, 0xDD, 0xE2, 0x6C, 0x0A}};
};

// NotificationReceived (SDK 1.0.2739.15): a page's non-persistent
// notification, which the runtime shows itself unless a handler sets Handled.
struct ICoreWebView2_24;
struct ICoreWebView2_24Table {
    ICoreWebView2_22Table webview_22;                // 0-124
    Unused PostWebMessageAsJsonWithAdditionalObjects;  // 125
    HRESULT(STDMETHODCALLTYPE* add_NotificationReceived)(ICoreWebView2_24*, ICoreWebView2NotificationReceivedEventHandler*,
                                                        EventRegistrationToken*);             // 126
    HRESULT(STDMETHODCALLTYPE* remove_NotificationReceived)(ICoreWebView2_24*, EventRegistrationToken);  // 127
};
struct ICoreWebView2_24 : Extends<ICoreWebView2_22, ICoreWebView2_24Table> {
    static constexpr IID iid = {0x39A7AD55, 0x4287, 0x5CC1, {0x88, 0xA1, 0xC6, 0xF4, 0x58, 0x59, 0x38, 0x24}};
};

// ---- Settings: the base interface and the extensions we set values on --------

struct ICoreWebView2SettingsTable {
    UnknownSlots unknown;                                                                   // 0-2
    Unused get_IsScriptEnabled;                                                             // 3
    HRESULT(STDMETHODCALLTYPE* put_IsScriptEnabled)(ICoreWebView2Settings*, BOOL);          // 4
    Unused get_IsWebMessageEnabled;                                                         // 5
    Unused put_IsWebMessageEnabled;                                                         // 6
    Unused get_AreDefaultScriptDialogsEnabled;                                              // 7
    Unused put_AreDefaultScriptDialogsEnabled;                                              // 8
    Unused get_IsStatusBarEnabled;                                                          // 9
    HRESULT(STDMETHODCALLTYPE* put_IsStatusBarEnabled)(ICoreWebView2Settings*, BOOL);       // 10
    Unused get_AreDevToolsEnabled;                                                          // 11
    HRESULT(STDMETHODCALLTYPE* put_AreDevToolsEnabled)(ICoreWebView2Settings*, BOOL);       // 12
    Unused get_AreDefaultContextMenusEnabled;                                               // 13
    HRESULT(STDMETHODCALLTYPE* put_AreDefaultContextMenusEnabled)(ICoreWebView2Settings*, BOOL);  // 14
    Unused get_AreHostObjectsAllowed;                                                       // 15
    Unused put_AreHostObjectsAllowed;                                                       // 16
    Unused get_IsZoomControlEnabled;                                                        // 17
    HRESULT(STDMETHODCALLTYPE* put_IsZoomControlEnabled)(ICoreWebView2Settings*, BOOL);     // 18
    Unused get_IsBuiltInErrorPageEnabled;                                                   // 19
    Unused put_IsBuiltInErrorPageEnabled;                                                   // 20
};
struct ICoreWebView2Settings : Extends<Unknown, ICoreWebView2SettingsTable> {
    static constexpr IID iid = {0xE562E4F0, 0xD7FA, 0x43AC, {0x8D, 0x71, 0xC0, 0x51, 0x50, 0x49, 0x9F, 0x00}};
};

struct ICoreWebView2Settings3;
struct ICoreWebView2Settings3Table {
    ICoreWebView2SettingsTable settings;                                                         // 0-20
    Unused get_UserAgent;                                                                        // 21
    Unused put_UserAgent;                                                                        // 22
    Unused get_AreBrowserAcceleratorKeysEnabled;                                                 // 23
    HRESULT(STDMETHODCALLTYPE* put_AreBrowserAcceleratorKeysEnabled)(ICoreWebView2Settings3*, BOOL);  // 24
};
struct ICoreWebView2Settings3 : Extends<ICoreWebView2Settings, ICoreWebView2Settings3Table> {
    static constexpr IID iid = {0xFDB5AB74, 0xAF33, 0x4854, {0x84, 0xF0, 0x0A, 0x63, 0x1D, 0xEB, 0x5E, 0xBA}};
};

struct ICoreWebView2Settings4;
struct ICoreWebView2Settings4Table {
    ICoreWebView2Settings3Table settings3;                                                   // 0-24
    Unused get_IsPasswordAutosaveEnabled;                                                    // 25
    Unused put_IsPasswordAutosaveEnabled;                                                    // 26
    Unused get_IsGeneralAutofillEnabled;                                                     // 27
    HRESULT(STDMETHODCALLTYPE* put_IsGeneralAutofillEnabled)(ICoreWebView2Settings4*, BOOL);  // 28
};
struct ICoreWebView2Settings4 : Extends<ICoreWebView2Settings3, ICoreWebView2Settings4Table> {
    static constexpr IID iid = {0xCB56846C, 0x4168, 0x4D53, {0xB0, 0x4F, 0x03, 0xB6, 0xD6, 0x79, 0x6F, 0xF2}};
};

struct ICoreWebView2Settings5;
struct ICoreWebView2Settings5Table {
    ICoreWebView2Settings4Table settings4;                                               // 0-28
    Unused get_IsPinchZoomEnabled;                                                       // 29
    HRESULT(STDMETHODCALLTYPE* put_IsPinchZoomEnabled)(ICoreWebView2Settings5*, BOOL);  // 30
};
struct ICoreWebView2Settings5 : Extends<ICoreWebView2Settings4, ICoreWebView2Settings5Table> {
    static constexpr IID iid = {0x183E7052, 0x1D03, 0x43A0, {0xAB, 0x99, 0x98, 0xE0, 0x43, 0xB6, 0x6B, 0x39}};
};

struct ICoreWebView2Settings6;
struct ICoreWebView2Settings6Table {
    ICoreWebView2Settings5Table settings5;                                                     // 0-30
    Unused get_IsSwipeNavigationEnabled;                                                       // 31
    HRESULT(STDMETHODCALLTYPE* put_IsSwipeNavigationEnabled)(ICoreWebView2Settings6*, BOOL);  // 32
};
struct ICoreWebView2Settings6 : Extends<ICoreWebView2Settings5, ICoreWebView2Settings6Table> {
    static constexpr IID iid = {0x11CB3ACD, 0x9BC8, 0x43B8, {0x83, 0xBF, 0xF4, 0x07, 0x53, 0x71, 0x4F, 0x87}};
};

struct ICoreWebView2Settings9;
struct ICoreWebView2Settings9Table {
    ICoreWebView2Settings6Table settings6;                                                           // 0-32
    Unused settings7_and_8[4];                                                                       // 33-36
    Unused get_IsNonClientRegionSupportEnabled;                                                      // 37
    HRESULT(STDMETHODCALLTYPE* put_IsNonClientRegionSupportEnabled)(ICoreWebView2Settings9*, BOOL);  // 38
};
struct ICoreWebView2Settings9 : Extends<ICoreWebView2Settings6, ICoreWebView2Settings9Table> {
    static constexpr IID iid = {0x0528A73B, 0xE92D, 0x49F4, {0x92, 0x7A, 0xE5, 0x47, 0xDD, 0xDA, 0xA3, 0x7D}};
};

// ---- Event arguments ----------------------------------------------------------

struct ICoreWebView2WebMessageReceivedEventArgsTable {
    UnknownSlots unknown;                                                                                 // 0-2
    HRESULT(STDMETHODCALLTYPE* get_Source)(ICoreWebView2WebMessageReceivedEventArgs*, LPWSTR*);            // 3
    Unused get_WebMessageAsJson;                                                                          // 4
    HRESULT(STDMETHODCALLTYPE* TryGetWebMessageAsString)(ICoreWebView2WebMessageReceivedEventArgs*, LPWSTR*);  // 5
};
struct ICoreWebView2WebMessageReceivedEventArgs : Extends<Unknown, ICoreWebView2WebMessageReceivedEventArgsTable> {
    static constexpr IID iid = {0x0F99A40C, 0xE962, 0x4207, {0x9E, 0x92, 0xE3, 0xD5, 0x42, 0xEF, 0xF8, 0x49}};
};

struct ICoreWebView2NewWindowRequestedEventArgsTable {
    UnknownSlots unknown;                                                                      // 0-2
    Unused get_Uri;                                                                            // 3
    Unused put_NewWindow;                                                                      // 4
    Unused get_NewWindow;                                                                      // 5
    HRESULT(STDMETHODCALLTYPE* put_Handled)(ICoreWebView2NewWindowRequestedEventArgs*, BOOL);  // 6
};
struct ICoreWebView2NewWindowRequestedEventArgs : Extends<Unknown, ICoreWebView2NewWindowRequestedEventArgsTable> {
    static constexpr IID iid = {0x34ACB11C, 0xFC37, 0x4418, {0x91, 0x32, 0xF9, 0xC2, 0x1D, 0x1E, 0xAF, 0xB9}};
};

struct ICoreWebView2WebResourceRequestedEventArgsTable {
    UnknownSlots unknown;  // 0-2
    HRESULT(STDMETHODCALLTYPE* get_Request)(ICoreWebView2WebResourceRequestedEventArgs*,
                                           ICoreWebView2WebResourceRequest**);  // 3
    Unused get_Response;                                                        // 4
    HRESULT(STDMETHODCALLTYPE* put_Response)(ICoreWebView2WebResourceRequestedEventArgs*,
                                            ICoreWebView2WebResourceResponse*);  // 5
};
struct ICoreWebView2WebResourceRequestedEventArgs
    : Extends<Unknown, ICoreWebView2WebResourceRequestedEventArgsTable> {
    static constexpr IID iid = {0x453E667F, 0x12C7, 0x49D4, {0xBE, 0x6D, 0xDD, 0xBE, 0x79, 0x56, 0xF5, 0x7A}};
};

struct ICoreWebView2WebResourceRequestTable {
    UnknownSlots unknown;                                                              // 0-2
    HRESULT(STDMETHODCALLTYPE* get_Uri)(ICoreWebView2WebResourceRequest*, LPWSTR*);     // 3
};
struct ICoreWebView2WebResourceRequest : Extends<Unknown, ICoreWebView2WebResourceRequestTable> {
    static constexpr IID iid = {0x97055CD4, 0x512C, 0x4264, {0x8B, 0x5F, 0xE3, 0xF4, 0x46, 0xCE, 0xA6, 0xA5}};
};

struct ICoreWebView2NavigationStartingEventArgsTable {
    UnknownSlots unknown;                                                                          // 0-2
    HRESULT(STDMETHODCALLTYPE* get_Uri)(ICoreWebView2NavigationStartingEventArgs*, LPWSTR*);      // 3
    HRESULT(STDMETHODCALLTYPE* get_IsUserInitiated)(ICoreWebView2NavigationStartingEventArgs*, BOOL*);  // 4
    HRESULT(STDMETHODCALLTYPE* get_IsRedirected)(ICoreWebView2NavigationStartingEventArgs*, BOOL*);     // 5
    Unused get_RequestHeaders;                                                                     // 6
    Unused get_Cancel;                                                                             // 7
    HRESULT(STDMETHODCALLTYPE* put_Cancel)(ICoreWebView2NavigationStartingEventArgs*, BOOL);      // 8
    HRESULT(STDMETHODCALLTYPE* get_NavigationId)(ICoreWebView2NavigationStartingEventArgs*, UINT64*);  // 9
};
struct ICoreWebView2NavigationStartingEventArgs : Extends<Unknown, ICoreWebView2NavigationStartingEventArgsTable> {
    static constexpr IID iid = {0x5B495469, 0xE119, 0x438A, {0x9B, 0x18, 0x76, 0x04, 0xF2, 0x5F, 0x2E, 0x49}};
};

struct ICoreWebView2ContentLoadingEventArgsTable {
    UnknownSlots unknown;                                                                         // 0-2
    Unused get_IsErrorPage;                                                                       // 3
    HRESULT(STDMETHODCALLTYPE* get_NavigationId)(ICoreWebView2ContentLoadingEventArgs*, UINT64*);  // 4
};
struct ICoreWebView2ContentLoadingEventArgs : Extends<Unknown, ICoreWebView2ContentLoadingEventArgsTable> {
    static constexpr IID iid = {0x0C8A1275, 0x9B6B, 0x4901, {0x87, 0xAD, 0x70, 0xDF, 0x25, 0xBA, 0xFA, 0x6E}};
};

struct ICoreWebView2ProcessFailedEventArgsTable {
    UnknownSlots unknown;                                                                    // 0-2
    HRESULT(STDMETHODCALLTYPE* get_ProcessFailedKind)(ICoreWebView2ProcessFailedEventArgs*,
                                                     COREWEBVIEW2_PROCESS_FAILED_KIND*);  // 3
};
struct ICoreWebView2ProcessFailedEventArgs : Extends<Unknown, ICoreWebView2ProcessFailedEventArgsTable> {
    static constexpr IID iid = {0x8155A9A4, 0x1474, 0x4A86, {0x8C, 0xAE, 0x15, 0x1B, 0x0F, 0xA6, 0xB8, 0xCA}};
};

struct ICoreWebView2NavigationCompletedEventArgsTable {
    UnknownSlots unknown;                                                                             // 0-2
    HRESULT(STDMETHODCALLTYPE* get_IsSuccess)(ICoreWebView2NavigationCompletedEventArgs*, BOOL*);    // 3
    HRESULT(STDMETHODCALLTYPE* get_WebErrorStatus)(ICoreWebView2NavigationCompletedEventArgs*,
                                                  COREWEBVIEW2_WEB_ERROR_STATUS*);                  // 4
    HRESULT(STDMETHODCALLTYPE* get_NavigationId)(ICoreWebView2NavigationCompletedEventArgs*, UINT64*);  // 5
};
struct ICoreWebView2NavigationCompletedEventArgs : Extends<Unknown, ICoreWebView2NavigationCompletedEventArgsTable> {
    static constexpr IID iid = {0x30D68B7D, 0x20D9, 0x4752, {0xA9, 0xCA, 0xEC, 0x84, 0x48, 0xFB, 0xB5, 0xC1}};
};

// Since SDK 1.0.1245.22: the HTTP status, 0 when no response arrived.
struct ICoreWebView2NavigationCompletedEventArgs2;
struct ICoreWebView2NavigationCompletedEventArgs2Table {
    ICoreWebView2NavigationCompletedEventArgsTable args;                                             // 0-5
    HRESULT(STDMETHODCALLTYPE* get_HttpStatusCode)(ICoreWebView2NavigationCompletedEventArgs2*, int*);  // 6
};
struct ICoreWebView2NavigationCompletedEventArgs2
    : Extends<ICoreWebView2NavigationCompletedEventArgs, ICoreWebView2NavigationCompletedEventArgs2Table> {
    static constexpr IID iid = {0xFDF8B738, 0xEE1E, 0x4DB2, {0xA3, 0x29, 0x8D, 0x7D, 0x7B, 0x74, 0xD7, 0x92}};
};

// Keeps an event open past its handler until Complete is called.
struct ICoreWebView2Deferral;
struct ICoreWebView2DeferralTable {
    UnknownSlots unknown;                                           // 0-2
    HRESULT(STDMETHODCALLTYPE* Complete)(ICoreWebView2Deferral*);  // 3
};
struct ICoreWebView2Deferral : Extends<Unknown, ICoreWebView2DeferralTable> {
    static constexpr IID iid = {0xC10E7F7B, 0xB585, 0x46F0, {0xA6, 0x23, 0x8B, 0xEF, 0xBF, 0x3E, 0x4E, 0xE0}};
};

// A page's notification. With Handled set, the host shows it and reports
// what became of it: ReportClicked and ReportClosed fail with
// ERROR_INVALID_STATE until ReportShown was called.
struct ICoreWebView2Notification;
// The page's own notification.close(); the host reports nothing then.
struct ICoreWebView2NotificationCloseRequestedEventHandler
    : Extends<Unknown, InvokeTable<ICoreWebView2NotificationCloseRequestedEventHandler, ICoreWebView2Notification*,
                                   Unknown*>> {
    static constexpr IID iid = {0x47C32D23, 0x1E94, 0x4733, {0x85, 0xF1, 0xD9, 0xBF, 0x4A, 0xCD, 0x09, 0x74}};
};
struct ICoreWebView2NotificationTable {
    UnknownSlots unknown;  // 0-2
    HRESULT(STDMETHODCALLTYPE* add_CloseRequested)(ICoreWebView2Notification*,
                                                  ICoreWebView2NotificationCloseRequestedEventHandler*,
                                                  EventRegistrationToken*);                  // 3
    HRESULT(STDMETHODCALLTYPE* remove_CloseRequested)(ICoreWebView2Notification*, EventRegistrationToken);  // 4
    HRESULT(STDMETHODCALLTYPE* ReportShown)(ICoreWebView2Notification*);    // 5
    HRESULT(STDMETHODCALLTYPE* ReportClicked)(ICoreWebView2Notification*);  // 6
    HRESULT(STDMETHODCALLTYPE* ReportClosed)(ICoreWebView2Notification*);   // 7
    HRESULT(STDMETHODCALLTYPE* get_Body)(ICoreWebView2Notification*, LPWSTR*);  // 8
    Unused get_Direction;                                               // 9
    Unused get_Language;                                                // 10
    Unused get_Tag;                                                     // 11
    Unused get_IconUri;                                                 // 12
    HRESULT(STDMETHODCALLTYPE* get_Title)(ICoreWebView2Notification*, LPWSTR*);  // 13
};
struct ICoreWebView2Notification : Extends<Unknown, ICoreWebView2NotificationTable> {
    static constexpr IID iid = {0xB7434D98, 0x6BC8, 0x419D, {0x9D, 0xA5, 0xFB, 0x5A, 0x96, 0xD4, 0xDA, 0xCD}};
};

// Handled is read when the handler returns (or at the deferral's Complete).
struct ICoreWebView2NotificationReceivedEventArgsTable {
    UnknownSlots unknown;   // 0-2
    Unused get_SenderOrigin;  // 3
    HRESULT(STDMETHODCALLTYPE* get_Notification)(ICoreWebView2NotificationReceivedEventArgs*,
                                                ICoreWebView2Notification**);       // 4
    Unused get_Handled;                                                                 // 5
    HRESULT(STDMETHODCALLTYPE* put_Handled)(ICoreWebView2NotificationReceivedEventArgs*, BOOL);  // 6
};
struct ICoreWebView2NotificationReceivedEventArgs : Extends<Unknown, ICoreWebView2NotificationReceivedEventArgsTable> {
    static constexpr IID iid = {0x1512DD5B, 0x5514, 0x4F85, {0x88, 0x6E, 0x21, 0xC3, 0xA4, 0xC9, 0xCF, 0xE6}};
};

// ResultFilePath starts as the runtime's default path (its Downloads folder
// and the name the server or page suggests); Cancel writes nothing.
struct ICoreWebView2DownloadStartingEventArgsTable {
    UnknownSlots unknown;         // 0-2
    Unused get_DownloadOperation;  // 3
    Unused get_Cancel;             // 4
    HRESULT(STDMETHODCALLTYPE* put_Cancel)(ICoreWebView2DownloadStartingEventArgs*, BOOL);               // 5
    HRESULT(STDMETHODCALLTYPE* get_ResultFilePath)(ICoreWebView2DownloadStartingEventArgs*, LPWSTR*);    // 6
    HRESULT(STDMETHODCALLTYPE* put_ResultFilePath)(ICoreWebView2DownloadStartingEventArgs*, LPCWSTR);    // 7
    Unused get_Handled;            // 8
    Unused put_Handled;            // 9
    HRESULT(STDMETHODCALLTYPE* GetDeferral)(ICoreWebView2DownloadStartingEventArgs*, ICoreWebView2Deferral**);  // 10
};
struct ICoreWebView2DownloadStartingEventArgs : Extends<Unknown, ICoreWebView2DownloadStartingEventArgsTable> {
    static constexpr IID iid = {0xE99BBE21, 0x43E9, 0x4544, {0xA7, 0x32, 0x28, 0x27, 0x64, 0xEA, 0xFA, 0x60}};
};

// The runtime reads State when the handler returns, or at Complete when a
// deferral was taken.
struct ICoreWebView2PermissionRequestedEventArgsTable {
    UnknownSlots unknown;                                                                              // 0-2
    HRESULT(STDMETHODCALLTYPE* get_Uri)(ICoreWebView2PermissionRequestedEventArgs*, LPWSTR*);          // 3
    HRESULT(STDMETHODCALLTYPE* get_PermissionKind)(ICoreWebView2PermissionRequestedEventArgs*,
                                                  COREWEBVIEW2_PERMISSION_KIND*);                    // 4
    Unused get_IsUserInitiated;                                                                        // 5
    Unused get_State;                                                                                  // 6
    HRESULT(STDMETHODCALLTYPE* put_State)(ICoreWebView2PermissionRequestedEventArgs*,
                                         COREWEBVIEW2_PERMISSION_STATE);                             // 7
    HRESULT(STDMETHODCALLTYPE* GetDeferral)(ICoreWebView2PermissionRequestedEventArgs*,
                                           ICoreWebView2Deferral**);                                 // 8
};
struct ICoreWebView2PermissionRequestedEventArgs
    : Extends<Unknown, ICoreWebView2PermissionRequestedEventArgsTable> {
    static constexpr IID iid = {0x973AE2EF, 0xFF18, 0x4894, {0x8F, 0xB2, 0x3C, 0x75, 0x8F, 0x04, 0x68, 0x10}};
};

// Args2 (SDK 1.0.1185.39) adds Handled, which only matters between a
// frame's handlers and the web view's; we add none on frames.
struct ICoreWebView2PermissionRequestedEventArgs2;
struct ICoreWebView2PermissionRequestedEventArgs2Table {
    ICoreWebView2PermissionRequestedEventArgsTable args;  // 0-8
    Unused get_Handled;                                   // 9
    Unused put_Handled;                                   // 10
};
struct ICoreWebView2PermissionRequestedEventArgs2
    : Extends<ICoreWebView2PermissionRequestedEventArgs, ICoreWebView2PermissionRequestedEventArgs2Table> {
    static constexpr IID iid = {0x74D7127F, 0x9DE6, 0x4200, {0x87, 0x34, 0x42, 0xD6, 0xFB, 0x4F, 0xF7, 0x41}};
};

// Since SDK 1.0.1661.34: whether the runtime keeps the decision in the
// profile (by default it does, and asks no more).
struct ICoreWebView2PermissionRequestedEventArgs3;
struct ICoreWebView2PermissionRequestedEventArgs3Table {
    ICoreWebView2PermissionRequestedEventArgs2Table args2;                                            // 0-10
    Unused get_SavesInProfile;                                                                        // 11
    HRESULT(STDMETHODCALLTYPE* put_SavesInProfile)(ICoreWebView2PermissionRequestedEventArgs3*, BOOL);  // 12
};
struct ICoreWebView2PermissionRequestedEventArgs3
    : Extends<ICoreWebView2PermissionRequestedEventArgs2, ICoreWebView2PermissionRequestedEventArgs3Table> {
    static constexpr IID iid = {0xE61670BC, 0x3DCE, 0x4177, {0x86, 0xD2, 0xC6, 0x29, 0xAE, 0x3C, 0xB6, 0xAC}};
};

// We only pass responses from the environment on to the event arguments.
struct ICoreWebView2WebResourceResponse : Extends<Unknown, UnknownSlots> {
    static constexpr IID iid = {0xAAFCC94F, 0xFA27, 0x48FD, {0x97, 0xDF, 0x83, 0x0E, 0xF7, 0x5A, 0xAE, 0xC9}};
};

// ---- The runtime's own creation function ------------------------------------

// Exported by EBWebView\x64\EmbeddedBrowserWebView.dll of every runtime.
inline constexpr char kCreateEnvironmentExport[] = "CreateWebViewEnvironmentWithOptionsInternal";
using CreateEnvironmentFunction = HRESULT(STDAPICALLTYPE*)(bool check_running_instance, int runtime_type,
                                                           LPCWSTR user_data_folder, Unknown* options,
                                                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*);
// runtime_type values.
inline constexpr int kInstalledRuntime = 0;
inline constexpr int kFixedVersionRuntime = 1;

}  // namespace orvel::win::webview2
