// make_board_forms <folder of translations> <output folder>
// Writes the package list, the setup data, the default stores, and the English texts for
// translators to start from.
#include "board/forms/assets/board_forms.h"
#include "tools/common/tool.h"
#include "tools/forms/default_stores.h"
#include "tools/forms/setup_data_writer.h"

int main(int argc, char** argv) {
  using namespace vorn::tools;
  return RunTool(argc, argv, [](const Arguments& arguments) {
    const std::filesystem::path output = arguments.at(1);
    const forms::CompiledFormSet board = forms::Compile(vorn::board::BoardFormSet());
    // The English texts come first, for a translator to start from when the check below fails.
    WriteFile(output / "texts.txt", vorn::AsBytes(forms::Translations::Template(board.strings)));
    const auto translations = forms::Translations::Load(arguments.at(0));
    translations.CheckComplete(board.strings);
    WriteFile(output / "forms.hii", board.PackageList(translations));
    WriteFile(output / "setup_data.bin", forms::MakeSetupData({board}));
    const forms::DefaultStores defaults = forms::MakeDefaultStores(board);
    WriteFile(output / "std_defaults.bin", defaults.standard);
    WriteFile(output / "mfg_defaults.bin", defaults.manufacturing);
  });
}
