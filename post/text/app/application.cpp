#include "post/text/app/application.h"

#include <algorithm>

#include "engine/flow/confirm_prompt.h"
#include "engine/flow/exit_actions.h"
#include "engine/forms/tables.h"
#include "engine/variables/conditions.h"
#include "engine/variables/hii_notifications.h"
#include "engine/variables/ports.h"
#include "engine/variables/variable_cache.h"
#include "platform/base/global.h"
#include "platform/base/port.h"
#include "post/core/key_actions.h"
#include "post/text/app/frame_layout.h"
#include "post/text/app/navigation_controls.h"
#include "post/text/app/screen_layout.h"
#include "post/text/edit_line.h"
#include "post/text/message_box.h"

namespace vorn::post {
namespace {

struct Running {
  Application* application = nullptr;
};

// The lines of the key legend that a click runs, from the legend pane's top row.
enum LegendLine : size_t {
  kGeneralHelpLine = 4,
  kPreviousValuesLine = 5,
  kOptimizedDefaultsLine = 6,
  kSaveAndExitLine = 7,
  kExitLine = 8,
};

}  // namespace

// The setup's thirteen keys, in the order in which they are offered the key. Those without a
// meaning here are taken and do nothing, as on the graphical pages that they do not belong to.
const std::array<Application::HotKey, 13> Application::kSetupHotKeys{{
    {SCAN_F3, &Application::LoadOptimizedDefaults},
    {SCAN_F4, &Application::SaveAndExit},
    {SCAN_F7, &Application::IgnoreKey},
    {SCAN_F8, &Application::IgnoreKey},
    {SCAN_F9, &Application::IgnoreKey},
    {SCAN_F12, &Application::IgnoreKey},
    {SCAN_F6, &Application::IgnoreKey},
    {SCAN_F10, &Application::SaveAndExit},
    {SCAN_F2, &Application::LoadPreviousValues},
    {SCAN_F5, &Application::LoadOptimizedDefaults},
    {SCAN_F1, &Application::ShowGeneralHelp},
    {SCAN_ESC, &Application::GoBack},
    {SCAN_F11, &Application::IgnoreKey},
}};

// The exit menu's links as the text setup carries them out, with its own boxes.
const std::array<Application::ExitEntry, 7> Application::kExitActions{{
    {ExitAction::kSaveAndExit, &Application::SaveAndExit},
    {ExitAction::kExitWithoutSaving, &Application::ExitWithoutSaving},
    {ExitAction::kSaveAndReset, &Application::SaveAndReset},
    {ExitAction::kResetWithoutSaving, &Application::ResetWithoutSaving},
    {ExitAction::kSaveValues, &Application::SaveValues},
    {ExitAction::kLoadPreviousValues, &Application::LoadPreviousValues},
    {ExitAction::kLoadOptimizedDefaults, &Application::LoadOptimizedDefaults},
}};

class TextApplicationLink final : public engine::TextApplicationPort {
 public:
  std::optional<PageId> CurrentPage() override {
    const PageHost* host = CurrentPageHost();
    const engine::PageInfo* page = host ? host->CurrentPageInfo() : nullptr;
    return page ? std::optional(page->page_id) : std::nullopt;
  }
  void RequestRedraw() override {
    if (PageHost* host = CurrentPageHost()) host->RequestRedraw();
  }
};

PageHost* CurrentPageHost() { return Global<Running>().application; }

std::unique_ptr<engine::TextApplicationPort> MakeTextApplicationLink() {
  return std::make_unique<TextApplicationLink>();
}

Application::Application() {
  if (!Global<Running>().application) Global<Running>().application = this;
}

Application::~Application() {
  if (Global<Running>().application == this) Global<Running>().application = nullptr;
}

EFI_STATUS Application::Initialize() {
  if (!action_.get()) return EFI_OUT_OF_RESOURCES;
  const auto& table = engine::Tables().pages;
  if (table.empty()) return EFI_OUT_OF_RESOURCES;
  ApplyScreenLayout();
  ListPages();
  // The bars list every page, so each page is made once all are known.
  for (const auto& info : table) AddPage(info && info->handle ? info : nullptr);
  // Setup opens on the first page of the bar.
  current_page_ = FirstBarPage().value_or(kRootPage);
  redraw_ = true;
  return EFI_SUCCESS;
}

void Application::ListPages() {
  const auto& table = engine::Tables().pages;
  infos_.assign(table.size(), nullptr);
  for (size_t id = 0; id < table.size(); ++id) {
    if (table[id] && table[id]->handle) infos_[id] = table[id].get();
  }
}

std::optional<PageId> Application::FirstBarPage() const {
  for (size_t id = 0; id < pages_.size(); ++id) {
    if (pages_[id] && IsBarPage(pages_[id]->info(), infos_)) return static_cast<PageId>(id);
  }
  return std::nullopt;
}

void Application::AddPage(std::shared_ptr<const engine::PageInfo> info) {
  pages_.push_back(info ? MakePage(std::move(info)) : nullptr);
}

// A page whose record the engine replaced is made anew; the others keep their focus and scroll,
// and only their bars learn of the pages there are now. A shown page that went away leaves the
// user on the first page of the bar.
void Application::ApplyPackageChanges() {
  if (IsPagePopupActive() || !engine::ApplyHiiNotifications()) return;
  const auto& table = engine::Tables().pages;
  ListPages();
  pages_.resize(table.size());
  for (size_t id = 0; id < table.size(); ++id) {
    std::unique_ptr<Page>& slot = pages_[id];
    if (!infos_[id]) {
      slot.reset();
    } else if (!slot || &slot->info() != infos_[id]) {
      slot = MakePage(table[id]);
    } else {
      slot->RebuildMenuBar();
    }
  }
  if (!CurrentPage()) current_page_ = FirstBarPage().value_or(kRootPage);
  redraw_ = true;
}

std::unique_ptr<Page> Application::MakePage(std::shared_ptr<const engine::PageInfo> info) {
  const std::array<FixedLine, 6> fixed_lines{{
      {engine::prompts::kSaveAndExit.title_id, [this] { SaveAndExit(); }},
      {engine::prompts::kExitWithoutSaving.title_id, [this] { ExitWithoutSaving(); }},
      {engine::prompts::kSaveValues.title_id, [this] { SaveValues(); }},
      {engine::prompts::kLoadPreviousValues.title_id, [this] { LoadPreviousValues(); }},
      {engine::prompts::kLoadOptimizedDefaults.title_id, [this] { LoadOptimizedDefaults(); }},
      {engine::prompts::kGeneralHelp.title_id, [this] { ShowGeneralHelp(); }},
  }};
  return std::make_unique<Page>(std::move(info), fixed_lines);
}

Page* Application::CurrentPage() const { return page(current_page_); }

const engine::PageInfo* Application::CurrentPageInfo() const {
  const Page* shown = CurrentPage();
  return shown ? &shown->info() : nullptr;
}

bool Application::IsPagePopupActive() const {
  const Page* shown = CurrentPage();
  return shown && shown->PopupActive();
}

EFI_STATUS Application::Draw() {
  Page* shown = CurrentPage();
  if (!shown) return EFI_NOT_FOUND;
  if (redraw_) {
    ClearScreenBuffer();
    MarkRowsDirty(0, ScreenRows() - 1);
    navigation_kind_ = NavigationKind::kNone;
    redraw_ = false;
  }
  return shown->Draw();
}

void Application::ChangePage(PageId target, NavigationKind kind) {
  if (!page(target)) return;
  const PageId from = current_page_;
  current_page_ = target;
  redraw_ = true;
  navigation_kind_ = kind;
  // A page that the tables do not list is shown all the same; Back then goes to its parent.
  IgnoreError(history_.RecordPageVisit(from, target));
}

void Application::SelectPage(PageId target) { ChangePage(target, NavigationKind::kMenuBar); }

void Application::OpenPage(PageId target, EFI_QUESTION_ID focus_question) {
  Page* destination = page(target);
  if (!destination) return;
  if (focus_question != 0) destination->FocusQuestion(focus_question);
  ChangePage(target, NavigationKind::kLink);
}

void Application::ReopenPage(PageId target) {
  const auto& table = engine::Tables().pages;
  if (target >= table.size() || target >= pages_.size() || !table[target] ||
      !table[target]->handle) {
    return;
  }
  pages_[target] = MakePage(table[target]);
  OpenPage(target, 0);
}

// Back to the page the user came from, or else to the page above.
EFI_STATUS Application::BackFromSubPage() {
  Page* shown = CurrentPage();
  const engine::PageInfo& info = shown->info();
  if (info.page_id == info.parent_page_id || engine::CheckInconsistentIf(info)) return EFI_SUCCESS;
  shown->FocusFirstQuestion();
  const auto previous = history_.FindPreviousPage(current_page_);
  const PageId target =
      previous && previous->page != current_page_ ? previous->page : info.parent_page_id;
  if (!page(target)) return EFI_NOT_FOUND;
  ChangePage(target, NavigationKind::kLink);
  return EFI_SUCCESS;
}

void Application::GoBack() {
  Page* shown = CurrentPage();
  if (!shown) return;
  if (shown->info().parent_page_id == kRootPage || IsBarPage(shown->info(), infos_))
    return ExitWithoutSaving();
  // A page with nowhere to go back to stays shown.
  IgnoreError(BackFromSubPage());
}

bool Application::HandleHotKey(const TextAction& action) {
  if (action.kind != InputKind::kKey || IsPagePopupActive()) return false;
  for (const HotKey& hot : kSetupHotKeys) {
    if (action.key.scan_code != hot.scan_code || action.key.character != 0 ||
        !MatchShiftState(action.key.shift_state, 0)) {
      continue;
    }
    (this->*hot.run)();
    return true;
  }
  return false;
}

// A modal page keeps the pointer to its own controls.
bool Application::HandleHotClick(const TextAction& action) {
  const engine::PageInfo* shown = CurrentPageInfo();
  if (action.kind != InputKind::kClick || (shown && shown->flags.Has(PageFlag::kModal)))
    return false;
  const HotClickTable& areas =
      ScreenColumns() >= kMaxScreenColumns ? kLargeScreenHotClicks : kSmallScreenHotClicks;
  const engine::MouseEvent& mouse = action.mouse;
  for (const HotClickEntry& area : areas) {
    if (mouse.column < area.left || mouse.column > area.right || mouse.row < area.top ||
        mouse.row > area.bottom) {
      continue;
    }
    switch (area.pane) {
      case HotClickPane::kQuestions: HotClickMainPane(action); break;
      case HotClickPane::kLegend: HotClickHelpPane(action, mouse.row - area.top); break;
      case HotClickPane::kHelp: break;
    }
    // The page's controls still get the click that fell on them.
    return exit_;
  }
  return false;
}

void Application::HotClickMainPane(const TextAction& action) {
  if (RunMouseActionHook(action.mouse) == KeyAction::kEscape) ExitWithoutSaving();
}

void Application::HotClickHelpPane(const TextAction& action, size_t row_in_pane) {
  const KeyAction code = RunMouseActionHook(action.mouse);
  if (code != KeyAction::kPointerMove && code != KeyAction::kEnter) return;
  const bool on_a_page = current_page_ != kRootPage;
  switch (row_in_pane) {
    case kGeneralHelpLine:
      if (on_a_page) ShowGeneralHelp();
      return;
    case kPreviousValuesLine:
      if (on_a_page) LoadPreviousValues();
      return;
    case kOptimizedDefaultsLine:
      if (on_a_page) LoadOptimizedDefaults();
      return;
    case kSaveAndExitLine: return SaveAndExit();
    case kExitLine: return GoBack();
    default: return;
  }
}

EFI_STATUS Application::HandleAction(const TextAction& action) {
  if (HandleHotKey(action) || HandleHotClick(action)) return EFI_SUCCESS;
  Page* shown = CurrentPage();
  if (!shown) return EFI_ABORTED;
  const EFI_STATUS status = shown->HandleAction(action);
  ApplyPackageChanges();
  if (status == EFI_SUCCESS) return status;
  // Keys that nobody wants, and keys that are no keys, are not an error.
  const KeyRecord& key = action.key;
  if (action.kind == InputKind::kKey &&
      (IsSilentKey(key) || (key.scan_code == 0 && key.character == 0))) {
    return EFI_SUCCESS;
  }
  return status;
}

void Application::Run() {
  TextAction* action = action_.get();
  while (action && !exit_ && CurrentPage()) {
    // A page greyed out or hidden in part is drawn as far as it shows.
    IgnoreError(Draw());
    FlushScreen();
    if (action->GetAction() != EFI_SUCCESS) continue;
    // A key or click that no control takes does nothing; a lost value has been reported.
    IgnoreError(HandleAction(*action));
    action->ClearAction();
  }
}

void Application::ShowGeneralHelp() {
  RunMessageBox(engine::prompts::kGeneralHelp,
                BoxType(MessageBoxButtons::kOk, MessageJustification::kLeft));
  redraw_ = true;
}

void Application::LoadPreviousValues() {
  engine::LoadPreviousValues(&engine::prompts::kLoadPreviousValues);
  redraw_ = true;
}

void Application::LoadOptimizedDefaults() {
  engine::LoadOptimizedDefaults(&engine::prompts::kLoadOptimizedDefaults);
  redraw_ = true;
}

void Application::SaveAndExit() {
  exit_ = engine::SaveChanges(&engine::prompts::kSaveAndExit);
  if (exit_) engine::Variables().changes_saved_flag = true;
  redraw_ = true;
}

void Application::ExitWithoutSaving() {
  exit_ = engine::ExitWithoutSaving();
  redraw_ = true;
}

void Application::RunExitAction(ExitAction action) {
  const auto entry = std::ranges::find(kExitActions, action, &ExitEntry::action);
  if (entry != kExitActions.end()) (this->*entry->run)();
}

void Application::SaveAndReset() {
  exit_ = engine::SaveAndReset();
  redraw_ = true;
}

// The changes are forgotten, and leaving setup restarts the machine.
void Application::ResetWithoutSaving() {
  redraw_ = true;
  if (!engine::LoadPreviousValues(&engine::prompts::kResetWithoutSaving)) return;
  engine::Variables().changes_saved_flag = false;
  engine::Variables().defaults_loaded_flag = true;
  exit_ = true;
}

void Application::SaveValues() {
  if (engine::SaveChanges(&engine::prompts::kSaveValues))
    engine::Variables().changes_saved_flag = true;
  redraw_ = true;
}

}  // namespace vorn::post
