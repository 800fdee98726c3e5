; The Windows installer: pyrelume.scr, the module and the help page go into
; the folder where the module's Help button looks; Pyrelume becomes the
; current screen saver when the user leaves that part ticked; an
; uninstaller with its Add/Remove Programs entry takes every file back out
; and leaves the user's settings. /S installs or uninstalls silently.
; The build runs it once per architecture:
;   makensis -DTARGET=x86-unicode|amd64-unicode -DDEFINES=product.nsh -DSAVER=file
;            -DMODULE=file -DMODULE_FILE=name -DHELP=file -DOUTFILE=file pyrelume.nsi
Target ${TARGET}
!include "${DEFINES}"
!include "LogicLib.nsh"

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

Section "-${PRODUCT_NAME}"
  SetOutPath "$INSTDIR"
  File "/oname=${SAVER_FILE}" "${SAVER}"
  File "/oname=${MODULE_FILE}" "${MODULE}"
  File "/oname=${HELP_FILE}" "${HELP}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRODUCT_VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER_NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${SAVER_FILE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Make ${PRODUCT_NAME} the current screen saver"
  ; Windows starts the saver by this path without quotes: the short form
  ; has no spaces.
  GetFullPathName /SHORT $0 "$INSTDIR\${SAVER_FILE}"
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
  System::Call "user32::SystemParametersInfo(i ${SET_SCREEN_SAVE_ACTIVE}, i 1, p 0, i 2)"
SectionEnd

Section "Uninstall"
  ; A current saver that is gone would leave Windows starting nothing.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  GetFullPathName /SHORT $1 "$INSTDIR\${SAVER_FILE}"
  ${If} $0 == $1
  ${OrIf} $0 == "$INSTDIR\${SAVER_FILE}"
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}
  Delete "$INSTDIR\${SAVER_FILE}"
  Delete "$INSTDIR\${MODULE_FILE}"
  Delete "$INSTDIR\${HELP_FILE}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  ; The maker's folder, when nothing else of theirs is in it.
  RMDir "$INSTDIR\.."
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
