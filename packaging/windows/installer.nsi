; The per-user Windows installer: no administrator rights, installs into
; %LOCALAPPDATA%\Programs\<product>, a Start-menu shortcut carrying the
; application identifier as its AppUserModelID, and an uninstaller under the
; current user's Uninstall key. It downloads nothing.
;
;   makensis -NOCD -DIDENTITY=<generated identity.nsh> installer.nsi

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; File times of the build machine are not stored, so the same inputs give
; the same installer data.
SetDateSave off

!include "${IDENTITY}"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${IDENTIFIER}"
!define DATA_FOLDER "$LOCALAPPDATA\${IDENTIFIER}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
!define RUNTIME_PAGE "https://developer.microsoft.com/microsoft-edge/webview2/"
; The WebView2 runtime's product id in EdgeUpdate (the Evergreen runtime).
!define RUNTIME_CLIENT "Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"

Name "${PRODUCT_NAME}"
OutFile "${OUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"
Icon "${ICON_PATH}"
UninstallIcon "${ICON_PATH}"
BrandingText "${PRODUCT_NAME} ${PRODUCT_VERSION}"

; The installer's own version information: the executable's identity.
VIProductVersion "${PRODUCT_VERSION_QUAD}"
VIFileVersion "${PRODUCT_VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${PRODUCT_VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

Var FinishText

!define MUI_ICON "${ICON_PATH}"
!define MUI_UNICON "${ICON_PATH}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$FinishText"
!define MUI_FINISHPAGE_LINK "Microsoft Edge WebView2 Runtime"
!define MUI_FINISHPAGE_LINK_LOCATION "${RUNTIME_PAGE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE FinishPre
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishShow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; $0 = 1 when a WebView2 runtime is installed: a "pv" version above 0.0.0.0
; for the machine (32-bit registry view) or for this user.
Function RuntimePresent
  StrCpy $0 0
  SetRegView 32
  ReadRegStr $1 HKLM "SOFTWARE\${RUNTIME_CLIENT}" "pv"
  SetRegView lastused
  ${If} $1 != ""
  ${AndIf} $1 != "0.0.0.0"
    StrCpy $0 1
  ${EndIf}
  ReadRegStr $1 HKCU "Software\${RUNTIME_CLIENT}" "pv"
  ${If} $1 != ""
  ${AndIf} $1 != "0.0.0.0"
    StrCpy $0 1
  ${EndIf}
FunctionEnd

Function FinishPre
  Call RuntimePresent
  ${If} $0 == 1
    StrCpy $FinishText "${PRODUCT_NAME} is installed. Start it from the Start menu."
  ${Else}
    StrCpy $FinishText "${PRODUCT_NAME} is installed, but it needs the Microsoft Edge WebView2 Runtime, which this computer does not have. Install the Evergreen runtime from Microsoft's page below, then start ${PRODUCT_NAME} from the Start menu."
  ${EndIf}
FunctionEnd

Function FinishShow
  Call RuntimePresent
  ${If} $0 == 1
    ShowWindow $mui.FinishPage.Link ${SW_HIDE}
  ${EndIf}
FunctionEnd

; Sets the AppUserModelID of the shortcut at $0 to the identifier, through
; the shell link's IPropertyStore (PKEY_AppUserModel_ID = {9F4C2855-...}, 5).
Function SetShortcutAppId
  ; IShellLinkW from CLSID_ShellLink, then IPersistFile to load the file.
  System::Call 'ole32::CoCreateInstance(g "{00021401-0000-0000-C000-000000000046}", p 0, i 1, g "{000214F9-0000-0000-C000-000000000046}", *p .r1) i .r9'
  ${If} $9 != 0
    Return
  ${EndIf}
  System::Call '$1->0(g "{0000010B-0000-0000-C000-000000000046}", *p .r2) i .r9'  ; QueryInterface IPersistFile
  ${If} $9 == 0
    System::Call '$2->5(w r0, i 2) i .r9'  ; Load(path, STGM_READWRITE)
    System::Call '$1->0(g "{886D8EEB-8CF2-4446-8D02-CDBA1DBDCF99}", *p .r3) i .r8'  ; QueryInterface IPropertyStore
    ${If} $9 == 0
    ${AndIf} $8 == 0
      System::Call '*(g "{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}", i 5) p .r4'  ; PROPERTYKEY
      System::Call '*(&w64 "${IDENTIFIER}") p .r5'
      System::Call '*(&i2 31, &i2 0, &i2 0, &i2 0, p r5, p 0) p .r6'  ; PROPVARIANT, VT_LPWSTR
      System::Call '$3->6(p r4, p r6) i .r9'  ; SetValue
      ${If} $9 == 0
        System::Call '$3->7() i'  ; Commit
        System::Call '$2->6(p 0, i 1) i'  ; Save(NULL = the loaded file, remember)
      ${EndIf}
      System::Free $4
      System::Free $5
      System::Free $6
      System::Call '$3->2() i'
    ${EndIf}
    System::Call '$2->2() i'
  ${EndIf}
  System::Call '$1->2() i'
FunctionEnd

Section "${PRODUCT_NAME}"
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=${EXE_NAME}" "${EXE_PATH}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0
  StrCpy $0 "${SHORTCUT}"
  Call SetShortcutAppId

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "un.${PRODUCT_NAME}"
  SectionIn RO
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\${EXE_NAME}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Off unless ticked: a silent uninstall keeps the user's browsing data.
Section /o "un.Remove browsing data (sign-in, settings, cache)"
  RMDir /r "${DATA_FOLDER}"
SectionEnd
