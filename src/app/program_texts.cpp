/*
 * Holds one constant table of English texts paired with their Russian texts and hands it out as a
 * span. Keys are matched exactly, so their leading spaces, punctuation and "\r\n" line ends are
 * part of them. The Russian texts keep the same %1, %2 and %3 markers as their keys.
 */
#include "app/program_texts.h"

namespace lze {

namespace {

// The array is constexpr with static storage, so every string_view points at a literal that lives
// for the whole run. A key such as " failed" or " skipped (robots.txt)\r\n" only matches a text
// with exactly that leading space and line end; trimming either side of a pair breaks the lookup.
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
    {"From Web Sites", "С веб-сайтов"},
    // Runs, dialogs and messages
    {"Skip Url", "Пропустить адрес"},
    {"Log", "Журнал"},
    {"Please enter an integer.", "Введите целое число."},
    {"Autosave stopped: ", "Автосохранение остановлено: "},
    {"Printing failed", "Не удалось напечатать"},
    {"No page could be harvested (%1 skipped, %2 failed)",
     "Не удалось собрать ни одной страницы (пропущено: %1, с ошибкой: %2)"},
    {"The page could not be loaded", "Страницу не удалось загрузить"},
    {"A keyword harvester for web pages and search results.",
     "Сборщик ключевых слов с веб-страниц и поисковых результатов."},
    {"Documentation: ", "Документация: "},
    // Settings dialog
    {"OK", "ОК"},
    {"Network", "Сеть"},
    {"Search host of %1:", "Поисковый сервер %1:"},
    {"PageRank host:", "Сервер PageRank:"},
    {"\"%1\" cannot be the search host of %2: it must be a host name (optionally with :port) "
     "that contains \"%3\". Leave it empty for %4.",
     "\"%1\" не может быть поисковым сервером %2: нужно имя сервера (можно с :порт), "
     "содержащее \"%3\". Оставьте поле пустым, чтобы использовать %4."},
    {"Please select a file for autosave", "Выберите файл для автосохранения"},
    {"Error", "Ошибка"},
    // Harvest run log
    {" redirected off the site\r\n", " перенаправлено на другой сайт\r\n"},
    {"Skipping the remaining pages of ", "Пропускаются остальные страницы "},
    {": no answer 3 times in a row\r\n", ": нет ответа 3 раза подряд\r\n"},
    {"Skip a host that gave no answer 3 times in a row",
     "Пропускать сайт, не ответивший 3 раза подряд"},
    {"Max Number of Pages Per Run:", "Максимальное количество страниц за сбор:"},
    {"no limit", "без ограничения"},
    {"Obey the sites' robots.txt", "Соблюдать robots.txt сайтов"},
    {" skipped (robots.txt)\r\n", " пропущено (robots.txt)\r\n"},
    {" skipped (no answer for robots.txt)\r\n", " пропущено (нет ответа на robots.txt)\r\n"},
    {" failed", " не удалось"},
    {"empty page", "пустая страница"},
    {"%1 pages done, %2 queued", "Готово страниц: %1, в очереди: %2"},
    // Site report
    {"Site Report...", "Отчёт о сайте..."},
    {"Site Report", "Отчёт о сайте"},
    {"%1 pages, %2 keywords", "Страниц: %1, ключевых слов: %2"},
    {"Pages", "Страницы"},
    {"Chart", "Диаграмма"},
    {"Export CSV...", "Экспорт в CSV..."},
    {"CSV Files (*.csv)\n*.csv\nAll files (*.*)\n*.*\n",
     "Файлы CSV (*.csv)\n*.csv\nВсе файлы (*.*)\n*.*\n"},
    {"Can't Save the Report", "Не удалось сохранить отчёт"},
    {"Phrase", "Фраза"},
    {"Frequency", "Частота"},
    {"Sources", "Источники"},
    {"Address", "Адрес"},
    {"Depth", "Глубина"},
    {"Inbound Links", "Входящие ссылки"},
    {"Outbound Links", "Исходящие ссылки"},
    {"Link Score", "Вес по ссылкам"},
    {"Status", "Состояние"},
    {"Phrases on the most pages", "Фразы, встречающиеся на большинстве страниц"},
};

}  // namespace

// No copy is made: the span covers the whole static array and stays valid for the run.
std::span<const std::pair<std::string_view, std::string_view>> ProgramTexts() {
    return kProgramTexts;
}

}  // namespace lze
