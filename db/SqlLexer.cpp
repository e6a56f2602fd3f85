/*
 * Splits statement text into code, literal, quoted-name and comment spans in one forward pass of
 * Scanner, and builds statement counts, first words and placeholder numbering on those spans.
 * Scanner tracks the read position and the start of the code not yet emitted. Whenever a literal,
 * name or comment begins, the pending code is closed into a Code span first, so spans come out in
 * text order and together cover the whole text. Every refusal is raised as DbError during the
 * scan, so each public function throws for the same texts.
 */
#include "db/SqlLexer.h"

#include "db/Database.h"

#include <cctype>

namespace vyk::db {

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

class Scanner {
public:
    explicit Scanner(std::string_view sql) : sql_(sql) {}

    std::vector<SqlSpan> run()
    {
        // Each branch moves pos_ forward by at least one character, so the loop ends. A span's
        // text is a view into sql, which must outlive the spans.
        while (pos_ < sql_.size()) {
            const char c = sql_[pos_];
            const char next = pos_ + 1 < sql_.size() ? sql_[pos_ + 1] : '\0';
            if (c == '\'')
                quoted('\'', SqlSpanKind::Literal, isEscapeLiteral());
            else if (c == '"')
                quoted('"', SqlSpanKind::QuotedName, false);
            else if (c == '-' && next == '-')
                lineComment();
            else if (c == '/' && next == '*')
                blockComment();
            else
                code(c, next);
        }
        // Flushes the code after the last literal, name or comment, or the whole text when it has
        // none.
        closeCode();
        return spans_;
    }

private:
    // E'...' (not the end of a longer word) is PostgreSQL's literal with backslash escapes.
    bool isEscapeLiteral() const
    {
        // E'a' and x = e'a' are escape literals; TYPE'a' is not, because its E ends the word TYPE.
        if (pos_ == 0 || (sql_[pos_ - 1] != 'E' && sql_[pos_ - 1] != 'e'))
            return false;
        return pos_ == 1 || !isWordChar(sql_[pos_ - 2]);
    }

    void code(char c, char next)
    {
        // Checked in code only, so these characters stay allowed inside literals, names and
        // comments.
        if (c == '[' || c == ']' || c == '`')
            throw DbError(std::string("Statement text may not quote names with ") + c);
        // "$$" is consumed as a pair, so in "$$$" the third "$" is reached alone and refused.
        if (c == '$') {
            if (next != '$')
                throw DbError("Statement text may hold \"$\" only in the table prefix $$");
            ++pos_;
        }
        ++pos_;
    }

    void quoted(char quote, SqlSpanKind kind, bool escapes)
    {
        const std::size_t start = begin();
        // pos_ starts past the opening quote. A doubled quote is skipped as one character, so
        // 'it''s' is a single literal.
        for (++pos_; pos_ < sql_.size(); ++pos_) {
            // In plain literals the backslash is an ordinary character.
            if (sql_[pos_] == '\\' && escapes)
                throw DbError("Statement text may not use backslash escapes in E'' literals");
            if (sql_[pos_] != quote)
                continue;
            if (pos_ + 1 < sql_.size() && sql_[pos_ + 1] == quote) {
                ++pos_;
                continue;
            }
            // The closing quote belongs to the span.
            ++pos_;
            push(kind, start);
            return;
        }
        throw DbError(kind == SqlSpanKind::Literal ? "Statement text has a literal without its closing quote"
                                                   : "Statement text has a quoted name without its closing quote");
    }

    void lineComment()
    {
        const std::size_t start = begin();
        // The line end is not consumed; it starts the next code span.
        while (pos_ < sql_.size() && sql_[pos_] != '\n' && sql_[pos_] != '\r')
            ++pos_;
        push(SqlSpanKind::Comment, start);
    }

    void blockComment()
    {
        const std::size_t start = begin();
        for (pos_ += 2; pos_ + 1 < sql_.size(); ++pos_) {
            if (sql_[pos_] == '/' && sql_[pos_ + 1] == '*')
                throw DbError("Statement text may not open a comment inside a comment");
            if (sql_[pos_] == '*' && sql_[pos_ + 1] == '/') {
                pos_ += 2;
                push(SqlSpanKind::Comment, start);
                return;
            }
        }
        throw DbError("Statement text has a comment without its closing */");
    }

    // Ends the code read so far and answers where the next span starts.
    std::size_t begin()
    {
        closeCode();
        return pos_;
    }

    // Adds nothing when no code was read since the last span, so two adjacent comments leave no
    // empty Code span between them.
    void closeCode()
    {
        if (pos_ > codeStart_)
            spans_.push_back({SqlSpanKind::Code, sql_.substr(codeStart_, pos_ - codeStart_)});
        codeStart_ = pos_;
    }

    // start is where begin() left pos_, at the opening quote or comment mark.
    void push(SqlSpanKind kind, std::size_t start)
    {
        spans_.push_back({kind, sql_.substr(start, pos_ - start)});
        codeStart_ = pos_;
    }

    std::string_view sql_;
    std::size_t pos_ = 0;
    std::size_t codeStart_ = 0;
    std::vector<SqlSpan> spans_;
};

}  // namespace

std::vector<SqlSpan> sqlSpans(std::string_view sql) { return Scanner(sql).run(); }

// "SELECT 1; ;-- x" gives 1, because the second piece holds only blanks and a comment. A literal
// or quoted name makes a piece count.
int statementCount(std::string_view sql)
{
    int count = 0;
    bool open = false;  // the current piece has something other than blanks and comments
    for (const SqlSpan& span : sqlSpans(sql)) {
        if (span.kind == SqlSpanKind::Comment)
            continue;
        if (span.kind != SqlSpanKind::Code) {
            open = true;
            continue;
        }
        for (char c : span.text) {
            if (c == ';') {
                count += open ? 1 : 0;
                open = false;
            } else if (!isBlank(c)) {
                open = true;
            }
        }
    }
    // A last statement without a closing ";" still counts.
    return count + (open ? 1 : 0);
}

std::string firstWord(std::string_view sql)
{
    for (const SqlSpan& span : sqlSpans(sql)) {
        if (span.kind == SqlSpanKind::Comment)
            continue;
        if (span.kind != SqlSpanKind::Code)
            return {};
        std::string word;
        for (char c : span.text) {
            if (isWordChar(c))
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            else if (!word.empty() || !isBlank(c))
                return word;
        }
        if (!word.empty())
            return word;
    }
    return {};
}

// Only "?" in code spans is numbered, in order: "a = ? AND b = '?' AND c = ?" gives "a = $1 AND b
// = '?' AND c = $2". The other spans are copied as they are.
std::string numberedPlaceholders(std::string_view sql)
{
    std::string out;
    out.reserve(sql.size() + 8);
    int number = 0;
    for (const SqlSpan& span : sqlSpans(sql)) {
        if (span.kind != SqlSpanKind::Code) {
            out += span.text;
            continue;
        }
        for (char c : span.text) {
            if (c == '?')
                out += "$" + std::to_string(++number);
            else
                out += c;
        }
    }
    return out;
}

}  // namespace vyk::db
