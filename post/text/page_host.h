// What the controls of a text setup page ask of the application that shows it.
#pragma once

#include <memory>

#include "engine/forms/records.h"
#include "engine/variables/ports.h"
#include "platform/protocols/board_forms.h"

namespace vorn::post {

class PageHost {
 public:
  virtual ~PageHost() = default;

  // A menu bar's choice: a top-level page.
  virtual void SelectPage(PageId page) = 0;
  // A link's target, with the question that is to have the focus there, or 0.
  virtual void OpenPage(PageId page, EFI_QUESTION_ID focus_question) = 0;
  // A page whose record changed, as a driver's form does when the driver health page hangs it
  // below itself: made anew, and shown.
  virtual void ReopenPage(PageId page) = 0;
  // Whether a control of the shown page has its pop-up or edit open.
  virtual bool IsPagePopupActive() const = 0;
  // The page that is shown, when there is one.
  virtual const engine::PageInfo* CurrentPageInfo() const = 0;
  // The page is drawn anew before the next action, as when the engine changed a value on it.
  virtual void RequestRedraw() = 0;
  // Pages are added while the application runs; the bar lists those too.
  virtual std::vector<const engine::PageInfo*> PageInfos() const = 0;
  // Setup ends, as when one of the board's links saved and asked for a reset.
  virtual void Leave() = 0;
  // One of the exit menu's actions that the board's links stand for. Those that only the graphical
  // setup offers (the flash utility, the user defaults) do nothing here.
  virtual void RunExitAction(ExitAction action) = 0;
};

// The running text application; null while there is none, which in the product is always.
PageHost* CurrentPageHost();

// Tells the engine what the running application shows, for the refreshes it makes.
std::unique_ptr<engine::TextApplicationPort> MakeTextApplicationLink();

// Whether a pop-up on the shown page holds the refresh back.
inline bool IsPagePopupActive() {
  const PageHost* host = CurrentPageHost();
  return host && host->IsPagePopupActive();
}

}  // namespace vorn::post
