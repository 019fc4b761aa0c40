#include "app/program_texts.h"

namespace lze {

namespace {

constexpr std::pair<std::string_view, std::string_view> kProgramTexts[] = {
    // Menus and toolbar
    {"New", "Создать"},
    {"Open...", "Открыть..."},
    {"Save As...", "Сохранить как..."},
    {"Edit", "Правка"},
    {"Cut", "Вырезать"},
    {"Help Contents", "Содержание справки"},
    {"English", "Английский"},
    {"Russian", "Русский"},
    {"Editable Keyword List", "Редактируемый список слов"},
    {"Next Pane", "Следующая панель"},
    {"Previous Pane", "Предыдущая панель"},
    {"Browsing", "Просмотр"},
    {"Harvest Runs", "Сбор по списку"},
};

}  // namespace

std::span<const std::pair<std::string_view, std::string_view>> ProgramTexts() {
    return kProgramTexts;
}

}  // namespace lze
