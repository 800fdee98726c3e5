; The Windows installer: pyrelume.scr goes into the system folder, where
; Windows lists screen savers (SysWOW64 on 64-bit Windows for the 32-bit
; installer, through Windows' own redirection); the module and the help
; page go into the folder where the module's Help button looks, which is
; recorded for the saver to find the module by. Pyrelume becomes the
; current screen saver, for the user whose desktop this is, when that part
; is left ticked; an uninstaller with its Add/Remove Programs entry takes
; every file back out and leaves the user's settings. /S installs or
; uninstalls silently.
; The build runs it once per architecture:
;   makensis -DTARGET=x86-unicode|amd64-unicode -DDEFINES=product.nsh -DSAVER=file
;            -DMODULE=file -DMODULE_FILE=name -DHELP=file -DOUTFILE=file pyrelume.nsi
Target ${TARGET}
!include "${DEFINES}"
!include "LogicLib.nsh"
!include "x64.nsh"

!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}"
!define DESKTOP_KEY "Control Panel\Desktop"
; SystemParametersInfo's SPI_SETSCREENSAVEACTIVE, told to the running session.
!define SET_SCREEN_SAVE_ACTIVE 17

Name "${PRODUCT_NAME}"
OutFile "${OUTFILE}"
; The module opens its help page at this fixed place, so there is no folder to choose.
InstallDir "${INSTALL_FOLDER}"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${PRODUCT_VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey "CompanyName" "${MAKER_NAME}"
VIAddVersionKey "LegalCopyright" "Copyright ${MAKER_NAME}"
VIAddVersionKey "FileDescription" "${PRODUCT_NAME} setup"
VIAddVersionKey "FileVersion" "${PRODUCT_VERSION}"
VIAddVersionKey "ProductVersion" "${PRODUCT_VERSION}"

Page components
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; The user whose desktop this is: an administrator who gave a standard user
; the rights to install runs this installer under the administrator's
; account, and HKCU would be the administrator's. The owner of the shell's
; process is that user; their settings are HKEY_USERS\SID while they are
; logged on. UserKey is that SID, or empty for HKCU where there is no shell
; to ask (a service, wine) or its user's settings are not loaded.
Var UserKey
!macro FindUserKey UN
Function ${UN}FindUserKey
  StrCpy $UserKey ""
  System::Call "user32::GetShellWindow() p.r1"
  ${If} $1 P= 0
    Return
  ${EndIf}
  System::Call "user32::GetWindowThreadProcessId(p r1, *i .r2)"
  ; PROCESS_QUERY_LIMITED_INFORMATION, TOKEN_QUERY, TokenUser
  System::Call "kernel32::OpenProcess(i 0x1000, i 0, i r2) p.r3"
  ${If} $3 P= 0
    Return
  ${EndIf}
  System::Call "advapi32::OpenProcessToken(p r3, i 8, *p .r4) i.r5"
  ${If} $5 <> 0
    System::Alloc 256
    Pop $6
    System::Call "advapi32::GetTokenInformation(p r4, i 1, p r6, i 256, *i .r7) i.r5"
    ${If} $5 <> 0
      System::Call "*$6(p .r8)"
      System::Call "advapi32::ConvertSidToStringSidW(p r8, *p .r9) i.r5"
      ${If} $5 <> 0
        System::Call "*$9(&w128 .r0)"
        System::Call "kernel32::LocalFree(p r9)"
        ; Only a loaded hive can be written.
        ClearErrors
        EnumRegKey $1 HKU "$0\${DESKTOP_KEY}" 0
        ${IfNot} ${Errors}
          StrCpy $UserKey $0
        ${EndIf}
      ${EndIf}
    ${EndIf}
    System::Free $6
    System::Call "kernel32::CloseHandle(p r4)"
  ${EndIf}
  System::Call "kernel32::CloseHandle(p r3)"
FunctionEnd
!macroend
!insertmacro FindUserKey ""
!insertmacro FindUserKey "un."

; The saver's path as Windows reads it when it starts the saver: a 32-bit
; installer's system folder is SysWOW64 on 64-bit Windows.
!macro SaverPath OUT
  !if "${TARGET}" == "x86-unicode"
    ${If} ${RunningX64}
      StrCpy ${OUT} "$WINDIR\SysWOW64\${SAVER_FILE}"
    ${Else}
      StrCpy ${OUT} "$SYSDIR\${SAVER_FILE}"
    ${EndIf}
  !else
    StrCpy ${OUT} "$SYSDIR\${SAVER_FILE}"
  !endif
!macroend

Section "-${PRODUCT_NAME}"
  SetOutPath "$SYSDIR"
  File "/oname=${SAVER_FILE}" "${SAVER}"
  SetOutPath "$INSTDIR"
  File "/oname=${MODULE_FILE}" "${MODULE}"
  File "/oname=${HELP_FILE}" "${HELP}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${RECORD_KEY}" "${RECORD_VALUE}" "$INSTDIR\${MODULE_FILE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER_NAME}"
  !insertmacro SaverPath $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Make ${PRODUCT_NAME} the current screen saver"
  ; Windows starts the saver by this path without quotes: the short form
  ; has no spaces.
  !insertmacro SaverPath $1
  GetFullPathName /SHORT $0 "$1"
  Call FindUserKey
  ${If} $UserKey == ""
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ${Else}
    WriteRegStr HKU "$UserKey\${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
    WriteRegStr HKU "$UserKey\${DESKTOP_KEY}" "ScreenSaveActive" "1"
  ${EndIf}
  System::Call "user32::SystemParametersInfo(i ${SET_SCREEN_SAVE_ACTIVE}, i 1, p 0, i 2)"
SectionEnd

Section "Uninstall"
  ; A current saver that is gone would leave Windows starting nothing.
  Call un.FindUserKey
  ${If} $UserKey == ""
    ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${Else}
    ReadRegStr $0 HKU "$UserKey\${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}
  !insertmacro SaverPath $2
  GetFullPathName /SHORT $1 "$2"
  ${If} $0 == $1
  ${OrIf} $0 == $2
    ${If} $UserKey == ""
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${Else}
      DeleteRegValue HKU "$UserKey\${DESKTOP_KEY}" "SCRNSAVE.EXE"
    ${EndIf}
  ${EndIf}
  Delete "$SYSDIR\${SAVER_FILE}"
  Delete "$INSTDIR\${MODULE_FILE}"
  Delete "$INSTDIR\${HELP_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ; The maker's folder, when nothing else of theirs is in it.
  RMDir "$INSTDIR\.."
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegValue HKLM "${RECORD_KEY}" "${RECORD_VALUE}"
  DeleteRegKey /ifempty HKLM "${RECORD_KEY}"
  DeleteRegKey /ifempty HKLM "${MAKER_KEY}"
SectionEnd
