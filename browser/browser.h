#pragma once
// The directory browser: shows a directory as a framed, scrolling, sortable pick list driven by the
// keyboard and the mouse, lets the user change directory and mask or type a file name, and hands
// every picked file to the viewer engine.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/browse_state.h"
#include "browser/browser_settings.h"
#include "engine/viewer.h"
#include "platform/disk/directory_search.h"
#include "platform/platform.h"
#include "platform/window_toolkit.h"

namespace zarpo {

// The current directory as the system reports it, or nothing when it cannot (removed, say).
std::optional<std::string> SystemCurrentDirectory();

// The matches of one directory search (DirectorySearch) in the order it finds them: none when the
// directory cannot be read. packs keeps the packs read for the next search.
std::vector<SearchEntry> SearchMatches(const std::string& filespec, uint8_t attributes, bool directories_only,
                                       PackShelf* packs);
using MatchSearch = std::function<std::vector<SearchEntry>(const std::string& filespec, uint8_t attributes,
                                                           bool directories_only, PackShelf* packs)>;

class Browser {
 public:
  // The module's start-up: the default settings, and a mouse that must move more than three columns
  // sideways before it counts.
  Browser(Platform& platform, WindowToolkit& kit, Viewer& viewer);

  BrowserSettings Settings;
  KeyLabelTexts Labels;
  void ResetBrowserSettings();

  // Lists mask (a path spec, as typed), shows every picked file with these options and returns when
  // the user leaves the list; outcome tells how it ended. Returns the chosen name (empty).
  std::string BrowseDirectory(std::string mask, int16_t& outcome, uint16_t BaudRate, uint8_t NonstopDelay,
                              uint8_t rows, uint8_t EscTranslate, bool Nonstop, bool PlayMusic,
                              bool BlankScreen, bool PromptAfterView);

  // Where the current directory comes from (a test may stand in for the system).
  std::function<std::optional<std::string>()> CurrentDirectory = SystemCurrentDirectory;
  // Where a listing's entries come from (a test may stand in for the disk).
  MatchSearch FindMatches = SearchMatches;

  // --- The operations of one browse, on its state.
  BrowseState& State() { return state_; }
  void StartBrowse(const std::string& mask, uint8_t rows);  // the state as a browse starts it

  // The list.
  void ReadDirectory();
  void ReadEntries(const std::string& mask, uint8_t attributes);
  void FreeList();
  const FileEntry& EntryAt(int64_t n) const;
  void SortAndShow();

  // The box.
  void ComputeGeometry();
  void SetBoxBottom(int bottom);
  void DrawListBox();
  void DrawHeader();
  void DrawPathTitle();
  void DrawEntry(int64_t n);
  void DrawBar(int64_t n);
  void RedrawPage();
  void LastFromFirst();
  void FirstFromLast();
  void ScrollDownRow();
  void ScrollUpRow();
  void GoTop();
  void GoEnd();

  // The pick loop.
  void PickLoop(int16_t& outcome);
  void ShowHelp();

  // Directory, mask and file name.
  void SplitPathSpec();
  void ChangeDirectoryDialog();
  std::string FilenamePrompt(uint8_t c);
  int NoFilesPrompt();

 private:
  struct EntryPlace {
    int Column, Row;
  };
  EntryPlace PlaceOf(int64_t n) const;
  void DrawEntryIn(int64_t n, int foreground, int background);
  void MoveBarTo(int64_t n);
  void AddFoundEntry(const SearchEntry& found, bool directories_pass);
  void RereadList();
  bool HandleKey(uint8_t code, int16_t& outcome);  // true when the loop is done
  bool Pick();
  bool PackCanBeListed(const std::string& pack);  // false, after a report, for a pack that cannot be read
  bool PlaceCanBeListed();  // the same for the directory listed next, when it passes into a pack
  void StepDown(int64_t by);
  void StepUp(int64_t by);
  void PageDown();
  void EndKey();
  void HomeKey();
  void ChooseSortKey(int key);
  void SwitchListingForm();
  void SwitchBoxHeight();
  void GoToParent();
  // The handling of a typed name shared by the typed-name entry and the empty-list prompt: a mask or
  // directory is listed (1), a file name is completed and chosen (0).
  int TakeTypedName();
  bool TypedFileName(uint8_t c);  // true when a name was chosen
  bool HeapHolds(size_t bytes) const { return platform_.LargestFreeBlock() >= bytes; }
  size_t ScreenBytes() const { return static_cast<size_t>(kit_.KitRows) * static_cast<size_t>(platform_.Screen().Columns()) * 2; }
  // A copy of the whole screen held in the memory budget: false, and no copy, when it does not fit.
  bool HoldScreenCopy(std::vector<Cell>& copy);
  void ReleaseScreenCopy(std::vector<Cell>& copy);
  void PutScreenCopyBack(std::vector<Cell>& copy);  // onto the screen, then released
  void PutSavedScreenBack();
  // The left column of the boxes drawn over the list (help, prompts): the list's, where they fit.
  int OverlayLeft() const { return state_.Left + 55 <= 80 ? state_.Left : 11; }
  // The three-row box over the top of the list with its title and a field of the initial text; the
  // screen comes back after the edit. Nothing when the screen copy does not fit or on Escape.
  std::optional<std::string> EditInPromptBox(std::string_view title, const std::string& initial);
  // A blinking notice on the list's first row, shown at once, before long work.
  void ShowListNotice(std::string_view text);
  void Finish();

  Platform& platform_;
  WindowToolkit& kit_;
  Viewer& viewer_;
  BrowseState state_;
};

// Path arithmetic of the browser ("/" is the separator, a root is "/").
std::string AddSlash(const std::string& path);
std::string RemoveSlash(const std::string& path);
std::string ParentDirectory(const std::string& directory);

}  // namespace zarpo
