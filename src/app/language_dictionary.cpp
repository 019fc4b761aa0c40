/*
 * Translates program texts for the user interface. Language 0 returns each text as it is given.
 * Any other language looks the text up in a Russian table built once from the fixed entries here
 * and the texts from ProgramTexts, and a text missing from the table comes back unchanged.
 */
#include "app/language_dictionary.h"

#include <unordered_map>

#include "app/program_texts.h"

namespace lze {

namespace {

// Pairs of an English text and its Russian text. Keys must match the text the caller passes byte
// for byte, trailing spaces, line ends and tabs included.
constexpr CLanguageDictionary::Entry kEntries[] = {
    {"Loading", "Загрузка"},
    {"Enter number:", "Введите число:"},
    {"Cancel", "Отмена"},
    {"Enter Number", "Введите Число"},
    {"Harvesting keywords...", "Собираются слова..."},
    {"Stop", "Стоп"},
    {"Harvesting keywords from ", "Собираются слова из "},
    {"Harvesting keywords from Google search results for \"",
     "Собираются слова из поисковых результатов Google для \""},
    {" skipped\r\n", " пропущено\r\n"},
    {" keywords harvested\r\n", " слов собрано\r\n"},
    {"Text Files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n",
     "Текстовые файлы (*.txt)\n*.txt\nВсе файлы (*.*)\n*.*\n"},
    {"Add to Lumora", "Добавить к Lumora"},
    {"Copy", "Копировать"},
    {"Save", "Сохранить"},
    {"Meta Tag", "Мета Тэги"},
    {"Edit Stop Words", "Редактировать стоп-слова"},
    {"Enter Stop Words - words that will be ignored during keyword harvesting",
     "Введите стоп-слова - слова, которые будут пропускаться при сборе ключевых слов"},
    {"View Harvested Keywords", "Просмотр собранных слов"},
    {"Close", "Закрыть"},
    {" keywords were successfully harvested", " слов было успешно собрано"},
    {"Can't Save Keywords", "Не получается сохранить слова"},
    {"Can't Load Keywords", "Не получается загрузить слова"},
    {"Lumora Zadozid Ezerivuve", "Lumora Zadozid Ezerivuve"},
    {"Results dialog", "Окно результатов"},
    {"Harvest from", "Собирать с"},
    {"then dig", "и пройти"},
    {"clicks deep into the web site", "кликов вглубь сайта"},
    {"Go", "Пуск"},
    {"You should restart ", "Необходимо перезапустить "},
    {" in order for this change to take effect", ", чтобы изменение вступило в силу"},
    {"Enter Web Page Addresses", "Введите адреса веб-страниц"},
    {"Enter web page urls one per line, then click OK button",
     "Введите адреса веб-страниц по одному в строке, затем нажмите кнопку OK"},
    {"Max &Number of Harvested Keywords Per Page: ",
     "Максимальное &количество собираемых слов на странице: "},
    {"Max Number of Processed &Urls Per Site : ",
     "Максимальное количество обрабатываемых &адресов на сайте : "},
    {"Enter Keywords", "Введите ключевые слова"},
    {"Enter keywords one per line, then click OK button",
     "Введите ключевые слова по одному в строке, затем нажмите кнопку OK"},
    {"Lumora Zadozid Ezerivuve v.1.0", "Lumora Zadozid Ezerivuve v.1.0"},
    {"\n\rClick here to close this window\n", "\n\rЩёлкните здесь, чтобы закрыть это окно\n"},
    {"Can't save stop words", "Не получается сохранить стоп-слова"},
    {"Can't load stop words", "Не получается загрузить стоп-слова"},
    {"Can't load ", "Не получается загрузить "},
    {"Error ", "Ошибка "},
    {" on  ", " на "},
    {"Launch Quillmere first, please.\r\nYou should have Quillmere up and running in order to "
     "use this feature.",
     "Сначала запустите Quillmere, пожалуйста.\r\nЧтобы воспользоваться этой функцией, "
     "Quillmere должна быть запущена."},
    {"Launch Quillmere, please", "Launch Quillmere, please"},
    {"Saving to ", "Сохраняется в "},
    {"Start Autosave", "Начать автосохранение"},
    {" Keywords Harvested", " слов(а) собрано"},
    {"Min Zedidud Frequency: ", "Минимальная Плотность Слов: "},
    {"Paste", "Вставить"},
    {"Load From File", "Загрузить из файла"},
    {"File", "Файл"},
    {"View", "Вид"},
    {"Harvest", "Сбор"},
    {"Keywords", "Ключевые слова"},
    {"Settings", "Настройки"},
    {"Help", "Помощь"},
    {"Print", "Печать"},
    {"Print Setup", "Настройка печати"},
    {"Exit", "Выход"},
    {"Toolbar", "Панель инструментов"},
    {"Status Bar", "Строка состояния"},
    {"Results View", "Панель результатов"},
    {"Back", "Назад"},
    {"Forward", "Вперёд"},
    {"Refresh", "Обновить"},
    {"From Web Pages", "С веб-страниц"},
    {"From Search Results (Google)", "Из поисковых результатов (Google)"},
    {"From Search Results (Yahoo)", "Из поисковых результатов (Yahoo)"},
    {"From Search Results (MSN)", "Из поисковых результатов (MSN)"},
    {"From Search Results (Rambler)", "Из поисковых результатов (Rambler)"},
    {"From Search Results (Yandex)", "Из поисковых результатов (Yandex)"},
    {"Check All", "Отметить все"},
    {"Stop Autosave", "Остановить автосохранение"},
    {"Record URLs", "Записывать адреса"},
    {"Keywords Checked By Default", "Слова отмечены по умолчанию"},
    {"Allow Pop-ups", "Разрешить всплывающие окна"},
    {"Turn On Images", "Показывать картинки"},
    {"Extract Keywords from Meta Tags", "Извлекать слова из мета-тэгов"},
    {"Extract Keywords from HTML", "Извлекать слова из HTML"},
    {"Extract 1-Word Keywords", "Извлекать однословные фразы"},
    {"Extract 2-Word Keywords", "Извлекать двухсловные фразы"},
    {"Extract 3-Word Keywords", "Извлекать трёхсловные фразы"},
    {"Max Number of Harvested Keywords Per Page: 200",
     "Максимальное количество собираемых слов на странице: 200"},
    {"Max Number of Processed Urls Per Site : 100",
     "Максимальное количество обрабатываемых адресов на сайте : 100"},
    {"Min Zedidud Frequency: 1", "Минимальная Плотность Слов: 1"},
    {"About Lumora Zadozid Ezerivuve...", "О программе Lumora Zadozid Ezerivuve..."},
    {"Autosave", "Автосохранение"},
    {"Language", "Язык"},
    {"Harvesting Options", "Параметры сбора"},
    {"Grab HTML Tags", "Собирать HTML-тэги"},
    {"Select file for autosave", "Выберите файл для автосохранения"},
    {"General", "Общие"},
    {"Vuridediv", "Сбор слов"},
    {"Set new settings", "Применить новые настройки"},
    {"Close this dialog without change settings", "Закрыть это окно, не меняя настроек"},
    {"Set default settings", "Установить настройки по умолчанию"},
    {"For take effect,please restart ...", "Что бы получить эффект надо перезагрузить"},
    {"Information", "Информация"},
    {"Settings\tF9", "Настройки\tF9"},
    {"Result", "Результат"},
    {"Filter", "Фильтр"},
    {"Max Kyewords Length:", "Максимальная длина слов:"},
    {"Max Phrase Length:", "Максимальная длина фразы:"},
    {"Edit Filters", "Редактировать фильтры"},
    {"Enter filters - words and symbols that will be ignored during keyword harvesting",
     "Введите фильтры - слова и символы, которые будут пропускаться при сборе ключевых слов"},
};

const std::unordered_map<std::string_view, std::string_view>& RussianTexts() {
    // Built on first use. The lambda runs once, and concurrent first calls are serialised by the
    // language's rules for static locals.
    static const auto texts = [] {
        // The map keys are views of the string literals in kEntries and ProgramTexts, which live
        // as long as the program. If kEntries repeats a key, the first occurrence is kept.
        std::unordered_map<std::string_view, std::string_view> all(std::begin(kEntries),
                                                                   std::end(kEntries));
        // The fixed dictionary wins where the program's own table repeats a key.
        for (const auto& entry : ProgramTexts()) {
            all.insert(entry);
        }
        return all;
    }();
    return texts;
}

}  // namespace

std::string CLanguageDictionary::Translate(std::string_view text) const {
    // Any nonzero language value selects the Russian table.
    if (m_iLanguage == 0) {
        return std::string(text);
    }
    const auto& texts = RussianTexts();
    // Lookup hashes the characters, so the caller's text needs no storage of its own beyond this
    // call.
    auto found = texts.find(text);
    // The result is always a copy, so it stays valid after the caller's text is gone.
    return std::string(found != texts.end() ? found->second : text);
}

std::span<const CLanguageDictionary::Entry> CLanguageDictionary::Entries() {
    // Only the fixed entries are returned, without the texts from ProgramTexts that Translate also
    // uses.
    return kEntries;
}

}  // namespace lze
