#include "board/forms/assets/board_forms.h"

#include "board/forms/assets/pages.h"
#include "platform/protocols/board_forms.h"
#include "platform/protocols/fan_settings.h"
#include "platform/protocols/raid_config.h"

namespace vorn::board {
namespace {

using namespace tools::forms;

void Append(std::vector<Form>& forms, std::vector<Form> more) {
  for (Form& form : more) forms.push_back(std::move(form));
}

// The RAID driver's own variable, listed so that setup holds it for the RAID wizard.
VarStore RaidConfigStore() {
  return {.name = kRaidConfigVariable.name,
          .guid = kRaidConfigVariable.vendor,
          .kind = StoreKind::kEfiVariable,
          .size = kRaidConfigSize,
          .attributes = uefi::kPersistentBootTime};
}

}  // namespace

FormSet BoardFormSet() {
  const std::vector<Form> tuning = pages::TuningPages();
  const std::vector<Form> advanced = pages::AdvancedPages();
  const std::vector<Form> tools = pages::ToolsPages();
  const Form tabs[] = {{board_form::kFavorites, "Favorites"},
                       pages::MainPage(),
                       tuning.front(),
                       advanced.front(),
                       pages::MonitorPage(),
                       pages::BootPage(),
                       tools.front(),
                       pages::ExitPage()};
  Form top{board_form::kTop, "Setup"};
  for (const Form& tab : tabs) top.items.emplace_back(Ref{.prompt = tab.title, .form = tab.id});

  FormSet form_set{.guid = kBoardFormSetGuid,
                   .title = "Setup",
                   .help = "The settings of this board.",
                   .form_class = kBoardFormSetClass,
                   .forms = {top}};
  std::vector<Form> forms(std::begin(tabs), std::end(tabs));
  for (const std::vector<Form>* group : {&tuning, &advanced, &tools}) {
    Append(forms, {std::next(group->begin()), group->end()});
  }
  forms.push_back(pages::DriveSecurityPage());
  Append(forms, pages::DriverHealthPages());
  forms.push_back(pages::NeverShownPage());
  form_set.forms.insert(form_set.forms.end(), forms.begin(), forms.end());

  form_set.var_stores.push_back(RaidConfigStore());
  // The fan page edits these in setup's cache, so they are saved with the rest.
  form_set.var_stores.push_back({.name = kAerixVariable.name,
                                 .guid = kAerixVariable.vendor,
                                 .kind = StoreKind::kEfiVariable,
                                 .size = sizeof(AerixSettings)});
  form_set.var_stores.push_back({.name = kAerixConfigVariable.name,
                                 .guid = kAerixConfigVariable.vendor,
                                 .kind = StoreKind::kEfiVariable,
                                 .size = sizeof(AerixConfig)});
  return form_set;
}

}  // namespace vorn::board
