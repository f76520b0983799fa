// The slot of every WebView2 method this program calls or implements, as the
// runtime's interface reference numbers them (0 = QueryInterface). A change to
// webview2_interfaces.h that moves one of them fails the build here.
#include <cstddef>

#include "webview2_interfaces.h"

namespace orvel::win::webview2 {
namespace {

// Each slot is one pointer wide, so a slot's number is its offset in pointers.
#define EXPECT_SLOT(table, member, slot)                                     \
    static_assert(offsetof(table, member) == (slot) * sizeof(void*),         \
                  #table "::" #member " is not in slot " #slot)
// The table ends after its last slot: nothing follows that we would misread.
#define EXPECT_SLOTS(table, count) \
    static_assert(sizeof(table) == (count) * sizeof(void*), #table " does not have " #count " slots")

EXPECT_SLOT(UnknownSlots, QueryInterface, 0);
EXPECT_SLOT(UnknownSlots, AddRef, 1);
EXPECT_SLOT(UnknownSlots, Release, 2);

// Handlers: IUnknown + Invoke.
EXPECT_SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::Table, Invoke, 3);
EXPECT_SLOTS(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler::Table, 4);
EXPECT_SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2ExecuteScriptCompletedHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2WebMessageReceivedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2NewWindowRequestedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2WindowCloseRequestedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2WebResourceRequestedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2NavigationStartingEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2ContentLoadingEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2ProcessFailedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2NavigationCompletedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2PermissionRequestedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2DownloadStartingEventHandler::Table, Invoke, 3);

// ICoreWebView2EnvironmentOptions: all eight of its own slots, as we implement it.
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, get_AdditionalBrowserArguments, 3);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, put_AdditionalBrowserArguments, 4);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, get_Language, 5);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, put_Language, 6);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, get_TargetCompatibleBrowserVersion, 7);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, put_TargetCompatibleBrowserVersion, 8);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, get_AllowSingleSignOnUsingOSPrimaryAccount, 9);
EXPECT_SLOT(ICoreWebView2EnvironmentOptionsTable, put_AllowSingleSignOnUsingOSPrimaryAccount, 10);
EXPECT_SLOTS(ICoreWebView2EnvironmentOptionsTable, 11);

// ICoreWebView2Environment
EXPECT_SLOT(ICoreWebView2EnvironmentTable, CreateCoreWebView2Controller, 3);
EXPECT_SLOT(ICoreWebView2EnvironmentTable, CreateWebResourceResponse, 4);

// ICoreWebView2Controller and ICoreWebView2Controller4
EXPECT_SLOT(ICoreWebView2ControllerTable, put_IsVisible, 4);
EXPECT_SLOT(ICoreWebView2ControllerTable, put_Bounds, 6);
EXPECT_SLOT(ICoreWebView2ControllerTable, MoveFocus, 12);
EXPECT_SLOT(ICoreWebView2ControllerTable, NotifyParentWindowPositionChanged, 23);
EXPECT_SLOT(ICoreWebView2ControllerTable, Close, 24);
EXPECT_SLOT(ICoreWebView2ControllerTable, get_CoreWebView2, 25);
EXPECT_SLOTS(ICoreWebView2ControllerTable, 26);
EXPECT_SLOT(ICoreWebView2Controller4Table, put_AllowExternalDrop, 37);
EXPECT_SLOTS(ICoreWebView2Controller4Table, 38);

// ICoreWebView2
EXPECT_SLOT(ICoreWebView2Table, get_Settings, 3);
EXPECT_SLOT(ICoreWebView2Table, get_Source, 4);
EXPECT_SLOT(ICoreWebView2Table, Navigate, 5);
EXPECT_SLOT(ICoreWebView2Table, add_NavigationStarting, 7);
EXPECT_SLOT(ICoreWebView2Table, remove_NavigationStarting, 8);
EXPECT_SLOT(ICoreWebView2Table, add_ContentLoading, 9);
EXPECT_SLOT(ICoreWebView2Table, remove_ContentLoading, 10);
EXPECT_SLOT(ICoreWebView2Table, add_NavigationCompleted, 15);
EXPECT_SLOT(ICoreWebView2Table, remove_NavigationCompleted, 16);
EXPECT_SLOT(ICoreWebView2Table, add_FrameNavigationStarting, 17);
EXPECT_SLOT(ICoreWebView2Table, remove_FrameNavigationStarting, 18);
EXPECT_SLOT(ICoreWebView2Table, add_ProcessFailed, 25);
EXPECT_SLOT(ICoreWebView2Table, remove_ProcessFailed, 26);
EXPECT_SLOT(ICoreWebView2Table, add_PermissionRequested, 23);
EXPECT_SLOT(ICoreWebView2Table, remove_PermissionRequested, 24);
EXPECT_SLOT(ICoreWebView2Table, AddScriptToExecuteOnDocumentCreated, 27);
EXPECT_SLOT(ICoreWebView2Table, ExecuteScript, 29);
EXPECT_SLOT(ICoreWebView2Table, Reload, 31);
EXPECT_SLOT(ICoreWebView2Table, PostWebMessageAsString, 33);
EXPECT_SLOT(ICoreWebView2Table, add_WebMessageReceived, 34);
EXPECT_SLOT(ICoreWebView2Table, remove_WebMessageReceived, 35);
EXPECT_SLOT(ICoreWebView2Table, add_NewWindowRequested, 44);
EXPECT_SLOT(ICoreWebView2Table, remove_NewWindowRequested, 45);
EXPECT_SLOT(ICoreWebView2Table, add_DocumentTitleChanged, 46);
EXPECT_SLOT(ICoreWebView2Table, add_WebResourceRequested, 55);
EXPECT_SLOT(ICoreWebView2Table, remove_WebResourceRequested, 56);
EXPECT_SLOT(ICoreWebView2Table, AddWebResourceRequestedFilter, 57);
EXPECT_SLOT(ICoreWebView2Table, add_WindowCloseRequested, 59);
EXPECT_SLOT(ICoreWebView2Table, remove_WindowCloseRequested, 60);
EXPECT_SLOTS(ICoreWebView2Table, 61);
EXPECT_SLOT(ICoreWebView2_22Table, AddWebResourceRequestedFilterWithRequestSourceKinds, 123);
EXPECT_SLOTS(ICoreWebView2_22Table, 125);
EXPECT_SLOT(ICoreWebView2_24Table, add_NotificationReceived, 126);
EXPECT_SLOT(ICoreWebView2_24Table, remove_NotificationReceived, 127);
EXPECT_SLOTS(ICoreWebView2_24Table, 128);
EXPECT_SLOT(ICoreWebView2NotificationReceivedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2NotificationReceivedEventArgsTable, get_Notification, 4);
EXPECT_SLOT(ICoreWebView2NotificationReceivedEventArgsTable, put_Handled, 6);
EXPECT_SLOTS(ICoreWebView2NotificationReceivedEventArgsTable, 7);
EXPECT_SLOT(ICoreWebView2NotificationCloseRequestedEventHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2NotificationTable, add_CloseRequested, 3);
EXPECT_SLOT(ICoreWebView2NotificationTable, remove_CloseRequested, 4);
EXPECT_SLOT(ICoreWebView2NotificationTable, ReportShown, 5);
EXPECT_SLOT(ICoreWebView2NotificationTable, ReportClicked, 6);
EXPECT_SLOT(ICoreWebView2NotificationTable, ReportClosed, 7);
EXPECT_SLOT(ICoreWebView2NotificationTable, get_Body, 8);
EXPECT_SLOT(ICoreWebView2NotificationTable, get_Title, 13);
EXPECT_SLOTS(ICoreWebView2NotificationTable, 14);
EXPECT_SLOT(ICoreWebView2_19Table, put_MemoryUsageTargetLevel, 120);
EXPECT_SLOTS(ICoreWebView2_19Table, 121);
EXPECT_SLOT(ICoreWebView2_4Table, add_DownloadStarting, 75);
EXPECT_SLOT(ICoreWebView2_4Table, remove_DownloadStarting, 76);
EXPECT_SLOTS(ICoreWebView2_4Table, 77);
EXPECT_SLOT(ICoreWebView2_13Table, get_Profile, 105);
EXPECT_SLOTS(ICoreWebView2_13Table, 106);
EXPECT_SLOT(ICoreWebView2Profile4Table, SetPermissionState, 15);
EXPECT_SLOTS(ICoreWebView2Profile4Table, 17);
EXPECT_SLOT(ICoreWebView2SetPermissionStateCompletedHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2Profile4Table, GetNonDefaultPermissionSettings, 16);
EXPECT_SLOT(ICoreWebView2GetNonDefaultPermissionSettingsCompletedHandler::Table, Invoke, 3);
EXPECT_SLOT(ICoreWebView2PermissionSettingCollectionViewTable, GetValueAtIndex, 3);
EXPECT_SLOTS(ICoreWebView2PermissionSettingCollectionViewTable, 5);
EXPECT_SLOT(ICoreWebView2PermissionSettingTable, get_PermissionState, 5);
EXPECT_SLOTS(ICoreWebView2PermissionSettingTable, 6);
EXPECT_SLOT(ICoreWebView2DownloadStartingEventArgsTable, put_Cancel, 5);
EXPECT_SLOT(ICoreWebView2DownloadStartingEventArgsTable, get_ResultFilePath, 6);
EXPECT_SLOT(ICoreWebView2DownloadStartingEventArgsTable, put_ResultFilePath, 7);
EXPECT_SLOT(ICoreWebView2DownloadStartingEventArgsTable, GetDeferral, 10);
EXPECT_SLOTS(ICoreWebView2DownloadStartingEventArgsTable, 11);

// The settings chain.
EXPECT_SLOT(ICoreWebView2SettingsTable, put_IsScriptEnabled, 4);
EXPECT_SLOT(ICoreWebView2SettingsTable, put_IsStatusBarEnabled, 10);
EXPECT_SLOT(ICoreWebView2SettingsTable, put_AreDevToolsEnabled, 12);
EXPECT_SLOT(ICoreWebView2SettingsTable, put_AreDefaultContextMenusEnabled, 14);
EXPECT_SLOT(ICoreWebView2SettingsTable, put_IsZoomControlEnabled, 18);
EXPECT_SLOTS(ICoreWebView2SettingsTable, 21);
EXPECT_SLOT(ICoreWebView2Settings3Table, put_AreBrowserAcceleratorKeysEnabled, 24);
EXPECT_SLOTS(ICoreWebView2Settings3Table, 25);
EXPECT_SLOT(ICoreWebView2Settings4Table, put_IsGeneralAutofillEnabled, 28);
EXPECT_SLOTS(ICoreWebView2Settings4Table, 29);
EXPECT_SLOT(ICoreWebView2Settings5Table, put_IsPinchZoomEnabled, 30);
EXPECT_SLOTS(ICoreWebView2Settings5Table, 31);
EXPECT_SLOT(ICoreWebView2Settings6Table, put_IsSwipeNavigationEnabled, 32);
EXPECT_SLOTS(ICoreWebView2Settings6Table, 33);
EXPECT_SLOT(ICoreWebView2Settings9Table, put_IsNonClientRegionSupportEnabled, 38);
EXPECT_SLOTS(ICoreWebView2Settings9Table, 39);

// Event arguments and the request.
EXPECT_SLOT(ICoreWebView2WebMessageReceivedEventArgsTable, get_Source, 3);
EXPECT_SLOT(ICoreWebView2WebMessageReceivedEventArgsTable, TryGetWebMessageAsString, 5);
EXPECT_SLOT(ICoreWebView2NewWindowRequestedEventArgsTable, put_Handled, 6);
EXPECT_SLOT(ICoreWebView2WebResourceRequestedEventArgsTable, get_Request, 3);
EXPECT_SLOT(ICoreWebView2WebResourceRequestedEventArgsTable, put_Response, 5);
EXPECT_SLOT(ICoreWebView2WebResourceRequestTable, get_Uri, 3);
EXPECT_SLOT(ICoreWebView2NavigationStartingEventArgsTable, get_Uri, 3);
EXPECT_SLOT(ICoreWebView2NavigationStartingEventArgsTable, get_IsUserInitiated, 4);
EXPECT_SLOT(ICoreWebView2NavigationStartingEventArgsTable, get_IsRedirected, 5);
EXPECT_SLOT(ICoreWebView2NavigationStartingEventArgsTable, put_Cancel, 8);
EXPECT_SLOT(ICoreWebView2NavigationStartingEventArgsTable, get_NavigationId, 9);
EXPECT_SLOTS(ICoreWebView2NavigationStartingEventArgsTable, 10);
EXPECT_SLOT(ICoreWebView2ContentLoadingEventArgsTable, get_NavigationId, 4);
EXPECT_SLOTS(ICoreWebView2ContentLoadingEventArgsTable, 5);
EXPECT_SLOT(ICoreWebView2ProcessFailedEventArgsTable, get_ProcessFailedKind, 3);
EXPECT_SLOTS(ICoreWebView2ProcessFailedEventArgsTable, 4);
EXPECT_SLOT(ICoreWebView2NavigationCompletedEventArgsTable, get_IsSuccess, 3);
EXPECT_SLOT(ICoreWebView2NavigationCompletedEventArgsTable, get_WebErrorStatus, 4);
EXPECT_SLOT(ICoreWebView2NavigationCompletedEventArgsTable, get_NavigationId, 5);
EXPECT_SLOT(ICoreWebView2NavigationCompletedEventArgs2Table, get_HttpStatusCode, 6);
EXPECT_SLOTS(ICoreWebView2NavigationCompletedEventArgs2Table, 7);
EXPECT_SLOT(ICoreWebView2PermissionRequestedEventArgsTable, get_Uri, 3);
EXPECT_SLOT(ICoreWebView2PermissionRequestedEventArgsTable, get_PermissionKind, 4);
EXPECT_SLOT(ICoreWebView2PermissionRequestedEventArgsTable, put_State, 7);
EXPECT_SLOT(ICoreWebView2PermissionRequestedEventArgsTable, GetDeferral, 8);
EXPECT_SLOTS(ICoreWebView2PermissionRequestedEventArgsTable, 9);
EXPECT_SLOTS(ICoreWebView2PermissionRequestedEventArgs2Table, 11);
EXPECT_SLOT(ICoreWebView2PermissionRequestedEventArgs3Table, put_SavesInProfile, 12);
EXPECT_SLOTS(ICoreWebView2PermissionRequestedEventArgs3Table, 13);
EXPECT_SLOT(ICoreWebView2DeferralTable, Complete, 3);
EXPECT_SLOTS(ICoreWebView2DeferralTable, 4);

#undef EXPECT_SLOT
#undef EXPECT_SLOTS

}  // namespace
}  // namespace orvel::win::webview2
