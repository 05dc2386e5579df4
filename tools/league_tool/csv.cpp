/*
 * Splits CSV text into records and writes fields back so that they read the same again. A single
 * reader walks the text once; its position and line count are shared by the methods that read a
 * record, a quoted field and a line break, so each goes on where the last one stopped. A fault
 * does not stop the reading: it is noted in its record, and later records are still returned. The
 * writer puts quotes only around fields that a bare form would change.
 */
#include "csv.h"

namespace csv {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";  // UTF-8's

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads one record from `text` at `pos`, counting the line breaks it passes in `number`.
struct RecordReader {
    std::string_view text;
    std::size_t pos = 0;
    int number = 1;

    // Callers must make sure that pos is inside the text.
    bool AtLineEnd() const { return text[pos] == '\n' || text[pos] == '\r'; }

    // Past CR LF, LF or CR.
    void SkipLineEnd() {
        // CR LF is passed as one break, so it adds 1 to the line number and not 2.
        if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        ++pos;
        ++number;
    }

    // A quoted field from just after its opening quote to just after its closing one.
    std::string Quoted(Line& line) {
        std::string field;
        while (pos < text.size()) {
            const char c = text[pos];
            // The doubled quote must be tested before the closing one: "a""b" would otherwise end
            // after the a, and not give a"b.
            if (c == '"' && pos + 1 < text.size() && text[pos + 1] == '"') {
                field += '"';
                pos += 2;
            } else if (c == '"') {
                ++pos;
                return field;
            } else if (AtLineEnd()) {
                // The break is kept in the field byte for byte, CR LF included, while SkipLineEnd
                // counts it; so the records after it still carry the file's own line numbers.
                const std::size_t from = pos;
                SkipLineEnd();
                field += text.substr(from, pos - from);
            } else {
                field += c;
                ++pos;
            }
        }
        // Reached only when the text runs out. An earlier fault of the same record is kept, as the
        // first one is reported.
        if (line.fault.empty()) line.fault = "a quoted field is not closed";
        return field;
    }

    // Gives at least one field, even for a blank line, and an empty last one after a trailing
    // comma: "a," has two. Must be called with text left, and then always moves on.
    Line Read() {
        Line line;
        line.number = number;
        std::string field;
        bool quoted = false;
        while (pos < text.size() && !AtLineEnd()) {
            const char c = text[pos];
            if (c == ',') {
                line.fields.push_back(quoted ? field : std::string(Trimmed(field)));
                field.clear();
                quoted = false;
                ++pos;
            } else if (c == '"' && !quoted && Trimmed(field).empty()) {
                ++pos;
                // Replaces the blanks gathered before the quote. A quote after other text does not
                // come here and stays an ordinary character of its field.
                field = Quoted(line);
                quoted = true;
            } else if (quoted && !IsBlank(c)) {
                // The stray text is dropped. Only finished fields are in the list, so its size
                // plus 1 is the number of the field being read.
                if (line.fault.empty())
                    line.fault = "text after the closing quote of field " +
                                 std::to_string(line.fields.size() + 1);
                ++pos;
            } else {
                if (!quoted) field += c;
                ++pos;
            }
        }
        line.fields.push_back(quoted ? field : std::string(Trimmed(field)));
        if (pos < text.size()) SkipLineEnd();
        return line;
    }
};

// A line holding just "" is empty too, but one holding a single comma has two fields and is kept.
bool IsEmpty(const Line& line) {
    return line.fault.empty() && line.fields.size() == 1 && line.fields.front().empty();
}

}  // namespace

std::vector<Line> ReadLines(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    RecordReader reader{text};
    std::vector<Line> lines;
    while (reader.pos < text.size()) {
        Line line = reader.Read();
        if (!IsEmpty(line)) lines.push_back(std::move(line));
    }
    return lines;
}

std::string Field(std::string_view text) {
    // What a reader would take otherwise in a bare field survives only inside quotes: blanks
    // at either end (dropped) and a leading byte order mark (dropped at the file's start).
    const bool edgeBlank = !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    const bool byteOrderMark = text.starts_with(ByteOrderMark);
    if (!edgeBlank && !byteOrderMark && text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        // Writes a quote twice, so that a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string JoinLine(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ',';
        out += Field(fields[i]);
    }
    return out + '\n';
}

}  // namespace csv
