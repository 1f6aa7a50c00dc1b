/*
 * Shows the system's file dialog through COM and turns the outcome into a result code and a UTF-8
 * path. ShellFileDialogs::show converts the suggested name, then ChoosePath creates, sets up,
 * shows and reads the dialog, stopping at the first failing call. Cancelling takes the same way
 * out as an error, because Show then returns a failure code.
 */
#include "runner/win32/file_dialogs.h"

#include <objbase.h>
#include <shobjidl.h>

#include "runner/win32/win32_text.h"

namespace orvanta::runner {

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
};

HRESULT ChoosePath(HWND owner, FileDialogKind kind, const std::wstring& suggestedName, std::string& path) {
  Held<IFileDialog> dialog;
  // Both the save and the open interface derive from IFileDialog, so either pointer can be held
  // and released through the base type.
  HRESULT hr = kind == FileDialogKind::Save
                   ? ::CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                        reinterpret_cast<void**>(&dialog.p))
                   : ::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                        reinterpret_cast<void**>(&dialog.p));
  if (FAILED(hr)) return hr;

  FILEOPENDIALOGOPTIONS options = 0;
  if (FAILED(hr = dialog.p->GetOptions(&options))) return hr;
  // Adds to the default options instead of replacing them. Limiting the choice to file system
  // items is what lets SIGDN_FILESYSPATH give a path below.
  if (FAILED(hr = dialog.p->SetOptions(options | FOS_FORCEFILESYSTEM))) return hr;
  const COMDLG_FILTERSPEC types[] = {{L"JSON (*.json)", L"*.json"}};
  if (FAILED(hr = dialog.p->SetFileTypes(1, types))) return hr;
  if (kind == FileDialogKind::Save) {
    // A typed name of "backup" comes back as "backup.json".
    if (FAILED(hr = dialog.p->SetDefaultExtension(L"json"))) return hr;
    if (FAILED(hr = dialog.p->SetFileName(suggestedName.c_str()))) return hr;
  }
  if (FAILED(hr = dialog.p->Show(owner))) return hr;

  Held<IShellItem> item;
  if (FAILED(hr = dialog.p->GetResult(&item.p))) return hr;
  PWSTR chosen = nullptr;
  if (FAILED(hr = item.p->GetDisplayName(SIGDN_FILESYSPATH, &chosen))) return hr;
  path = WideToUtf8(chosen);
  ::CoTaskMemFree(chosen);
  return path.empty() ? E_FAIL : S_OK;
}

}  // namespace

FileDialogResult ShellFileDialogs::show(FileDialogKind kind, const std::u16string& suggestedName) {
  FileDialogResult result;
  result.result = static_cast<std::int32_t>(ChoosePath(owner_, kind, FromU16(suggestedName), result.path));
  // Failure codes are negative as signed numbers; a cancelled dialog gives 0x800704C7.
  if (result.result < 0) result.path.clear();
  return result;
}

}  // namespace orvanta::runner
