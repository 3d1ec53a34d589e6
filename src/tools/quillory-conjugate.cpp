// quillory-conjugate: conjugates verbs with the program's own engines and prints
// one tab-separated line per form, for learners and scripts.
#include "conjugation/Conjugate.h"
#include "data/Lang.h"
#include "platform/Cp1252.h"
#include "platform/MessageText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace ql;

constexpr const char* kUsage =
    "Usage: quillory-conjugate --lang es|fr|en|de|it [--tense N|all] [VERB ...]\n"
    "\n"
    "Conjugates each VERB (an infinitive, UTF-8; \"lavarse\", \"se laver\", \"tener que\",\n"
    "\"wash oneself\" and other texts the cards hold are accepted) in the given tense,\n"
    "or in every tense the language has (--tense all, the default). Without VERB\n"
    "arguments the verbs are read from standard input, one per line.\n"
    "\n"
    "Tenses: 0 Present, 1 Imperfect, 2 Future, 3 Preterite, 4 Conditional,\n"
    "        5 Imperative, 6 Present subjunctive, 7 Imperfect subjunctive,\n"
    "        8 Future subjunctive (Spanish and English only).\n"
    "\n"
    "Output, one line per row 0-8 of each verb and tense, separated by tabs:\n"
    "  VERB TENSE ROW FORM PHRASE IRREGULAR MODEL\n"
    "Rows 0-5 are the persons (1st, 2nd, 3rd singular, 1st, 2nd, 3rd plural; in the\n"
    "imperative: negative 2nd singular, 2nd singular, 3rd singular, 1st, 2nd, 3rd\n"
    "plural), row 6 the past participle, row 7 the gerund, row 8 the infinitive.\n"
    "IRREGULAR is 1 for a form built irregularly; MODEL is the verb model number.\n"
    "A verb that cannot be conjugated gives one line: VERB error MESSAGE,\n"
    "and the command goes on with the next verb. A verb that holds a control\n"
    "character (a tab, NUL or ESC, for example) or bytes that are not UTF-8 is\n"
    "refused too. An error line shows such a verb, and one of more than 60\n"
    "characters, in double quotes with those characters escaped (\\t, \\x00,\n"
    "\\x1b, \\xff) and cut after 60 characters.\n"
    "German and Italian verbs are not conjugated.\n"
    "\n"
    "Exit status: 0 when every verb was conjugated, 1 when some were refused,\n"
    "2 for wrong usage, 3 when the output cannot be written (the command then\n"
    "stops at once).\n";

// Keeps the first message an engine shows for the current verb.
class FirstMessage final : public ConjMessages {
public:
    // Only the text is kept; the other two arguments are ignored. taken is reset by clear before
    // each tense, so the message reported is the first one from the Conjugate call that failed.
    void show(std::string_view text, std::string_view, ConjIcon) override
    {
        if (!taken) {
            text_.assign(text);
            taken = true;
        }
    }
    void clear()
    {
        taken = false;
        text_.clear();
    }
    bool taken = false;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

int languageCode(std::string_view s)
{
    if (s == "en") return English;
    if (s == "fr") return French;
    if (s == "de") return German;
    if (s == "it") return Italian;
    if (s == "es") return Spanish;
    return -1;
}

// With --tense all, French stops at tense 7 because it has no future subjunctive. An explicit
// --tense 8 still reaches the engine, and if the engine fails with no message, conjugateVerb
// explains the missing tense.
int tenseCount(int lang) { return lang == French ? 8 : kConjTenses; }

// Output collected in a large buffer and written in blocks. The first failed
// write is kept (with the system's reason) and nothing more is written.
class Output {
public:
    // The extra 4 KiB lets the buffer pass the 64 KiB mark by a few lines before lineDone writes
    // it, without growing.
    Output() { buf_.reserve(kBlock + 4096); }
    std::string& buf() { return buf_; }
    void lineDone()
    {
        // Writing happens only at this threshold, so output goes out in blocks of about 64 KiB and
        // not line by line.
        if (buf_.size() >= kBlock)
            flush();
    }
    void flush()
    {
        // After the first failure the buffer is still emptied but never written again, so memory
        // stays bounded while main notices failed() and stops.
        if (error_ == 0 && !buf_.empty()) {
            errno = 0;
            if (std::fwrite(buf_.data(), 1, buf_.size(), stdout) != buf_.size())
                error_ = errno ? errno : EIO;
        }
        buf_.clear();
    }
    // Writes the rest and flushes standard output; false when anything failed.
    bool finish()
    {
        flush();
        // The flush of stdout is skipped once a write has failed, so the first error number is the
        // one reported.
        if (error_ == 0) {
            errno = 0;
            if (std::fflush(stdout) != 0)
                error_ = errno ? errno : EIO;
        }
        return error_ == 0;
    }
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }

private:
    static constexpr size_t kBlock = 1 << 16;
    std::string buf_;
    int error_ = 0;
};

int writeFailed(int error)
{
    std::fprintf(stderr, "quillory-conjugate: cannot write the output: %s\n", std::strerror(error));
    return 3;
}

void appendInt(std::string& out, int v)
{
    // Tenses and rows are single digits, so the common case skips snprintf.
    if (v >= 0 && v < 10) {
        out.push_back(static_cast<char>('0' + v));
        return;
    }
    char tmp[16];
    const int n = std::snprintf(tmp, sizeof tmp, "%d", v);
    out.append(tmp, static_cast<size_t>(n));
}

// Message text on one line: line breaks become blanks, tabs too.
void appendMessage(std::string& out, std::string_view cp)
{
    std::string one;
    appendCp1252AsUtf8(one, cp);
    bool blank = false;
    // A run of line breaks and tabs becomes one blank, so the message stays in one column. For
    // example, "a\r\nb" becomes "a b".
    for (char c : one) {
        const bool space = c == '\n' || c == '\r' || c == '\t';
        if (space) {
            if (!blank)
                out.push_back(' ');
            blank = true;
        } else {
            out.push_back(c);
            blank = false;
        }
    }
}

// The VERB column of an error line: the verb as given when that is safe and
// short, otherwise quoted with its control characters escaped and cut.
void appendVerbOfError(std::string& out, std::string_view verbUtf8)
{
    // The verb is written as given only when it is plain and short; anything else goes through
    // quoteText, so an error line cannot carry raw control bytes.
    if (isPlainText(verbUtf8) && ql::utf8Length(verbUtf8) <= kShownChars)
        out.append(verbUtf8);
    else
        out += quoteText(verbUtf8);
}

// Why a verb is refused before an engine sees it, or empty when it may be
// conjugated; its code page 1252 text is then in `cp`. A NUL would end the
// text for the engines, a tab or line break would break the columns, and
// escape sequences would act on the terminal.
std::string refusal(std::string_view verbUtf8, std::string& cp)
{
    // The scan goes one code point at a time, and every byte number in a message counts from 1. A
    // CR gets its own message before the general control-character test, because it is the usual
    // leftover of CR LF line ends.
    for (size_t i = 0; i < verbUtf8.size();) {
        char32_t c = 0;
        const size_t len = decodeUtf8(verbUtf8, i, c);
        if (len == 0)
            return "The text is not valid UTF-8 (byte " + std::to_string(i + 1) + ").";
        if (c == '\r')
            return "The text holds a CR (byte " + std::to_string(i + 1) +
                   "); lines end with LF or CR LF, not with a bare CR.";
        if (isControlChar(c))
            return "The text holds the control character " + quoteText(verbUtf8.substr(i, len), '\0') + " (byte " +
                   std::to_string(i + 1) + ").";
        i += len;
    }
    cp.clear();
    size_t bad = 0;
    // Only text that passed the checks above is converted. Because an empty result means accepted,
    // every refusal reason must be non-empty text.
    if (!utf8ToCp1252(verbUtf8, cp, &bad))
        return "The text cannot be written in the Western European character set (byte " + std::to_string(bad + 1) +
               ").";
    return {};
}

// Conjugates one verb (UTF-8 as given); false when it was refused.
bool conjugateVerb(std::string_view verbUtf8, int lang, int firstTense, int lastTense, Output& out,
                   FirstMessage& messages, ConjResult& r)
{
    std::string& o = out.buf();
    std::string cp;
    if (const std::string why = refusal(verbUtf8, cp); !why.empty()) {
        appendVerbOfError(o, verbUtf8);
        o += "\terror\t";
        o += why;
        o += '\n';
        out.lineDone();
        return false;
    }
    // Each tense first resets the collected message and calls ArmConjugationNotices, so messages
    // from one Conjugate call never carry into the next. The first tense that fails ends the verb:
    // rows already written for earlier tenses stay in the output, followed by one error line.
    for (int tense = firstTense; tense <= lastTense; ++tense) {
        messages.clear();
        ArmConjugationNotices();
        if (!Conjugate(lang, cp, tense, r, &messages)) {
            appendVerbOfError(o, verbUtf8);
            o += "\terror\t";
            if (messages.taken)
                appendMessage(o, messages.text());
            else if (lang == French && tense == TenseFutureSubjunctive)
                o += "French has no future subjunctive.";
            else
                o += "The word cannot be conjugated.";
            o += '\n';
            out.lineDone();
            return false;
        }
        // The VERB column repeats the UTF-8 text as given. This keeps the columns intact because
        // refusal has already rejected tabs, line breaks and control characters.
        for (int row = 0; row < kConjRows; ++row) {
            o.append(verbUtf8);
            o += '\t';
            appendInt(o, tense);
            o += '\t';
            appendInt(o, row);
            o += '\t';
            appendCp1252AsUtf8(o, r.form(row));
            o += '\t';
            appendCp1252AsUtf8(o, r.phrase(row));
            o += '\t';
            o += r.Irregular[static_cast<size_t>(row)] ? '1' : '0';
            o += '\t';
            appendInt(o, r.Model);
            o += '\n';
        }
        // lineDone runs once per tense, after all rows of that tense, so a block write never
        // splits a tense.
        out.lineDone();
    }
    return true;
}

int usageError(const std::string& what)
{
    std::fprintf(stderr, "quillory-conjugate: %s\n(see quillory-conjugate --help)\n", what.c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int lang = -1;
    int firstTense = 0, lastTense = -1; // -1: every tense of the language
    bool allTenses = true;
    std::vector<std::string_view> verbs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            errno = 0;
            if (std::fputs(kUsage, stdout) < 0 || std::fflush(stdout) != 0)
                return writeFailed(errno ? errno : EIO);
            return 0;
        }
        // Accepts both "--lang=es" and "--lang es". When the name is the last argument, or the
        // option is only a longer word starting with the name (such as "--language"), the value is
        // empty. That value then fails validation as a usage error.
        auto value = [&](std::string_view name) -> std::string_view {
            if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=')
                return a.substr(name.size() + 1);
            if (a == name && i + 1 < argc)
                return argv[++i];
            return {};
        };
        // A later --lang or --tense overrides an earlier one, and "--tense all" after a number
        // brings back every tense.
        if (a.starts_with("--lang")) {
            const std::string_view v = value("--lang");
            lang = languageCode(v);
            if (lang < 0)
                return usageError("--lang takes es, fr, en, de or it");
        } else if (a.starts_with("--tense")) {
            const std::string_view v = value("--tense");
            if (v == "all") {
                allTenses = true;
            } else if (v.size() == 1 && v[0] >= '0' && v[0] <= '8') {
                allTenses = false;
                firstTense = lastTense = v[0] - '0';
            } else {
                return usageError("--tense takes a number from 0 to 8 or all");
            }
        } else if (a == "--") {
            // Everything after "--" is taken as a verb, even words beginning with a dash.
            for (++i; i < argc; ++i)
                verbs.emplace_back(argv[i]);
        } else if (a.starts_with("-") && a.size() > 1) {
            return usageError("unknown option " + quoteText(a, '\''));
        } else {
            verbs.push_back(a);
        }
    }
    if (lang < 0)
        return usageError("--lang is required");
    // The range for "all" is worked out only here, once the language is known, so the order of
    // --lang and --tense on the command line does not matter.
    if (allTenses) {
        firstTense = 0;
        lastTense = tenseCount(lang) - 1;
    }

    Output out;
    FirstMessage messages;
    ConjResult result;
    bool allOk = true;
    if (!verbs.empty()) {
        for (std::string_view v : verbs) {
            // conjugateVerb comes first in the expression so that it still runs after an earlier
            // refusal; written the other way round, the && would skip every verb after the first
            // failure.
            allOk = conjugateVerb(v, lang, firstTense, lastTense, out, messages, result) && allOk;
            if (out.failed())
                break;
        }
    } else {
        // Standard input is read through std::cin, and unsyncing it from C stdio speeds up
        // getline. Output still goes through fwrite to stdout.
        std::ios::sync_with_stdio(false);
        std::string line;
        while (!out.failed() && std::getline(std::cin, line)) {
            // A CR from CR LF line ends is removed before the verb is checked, so only a CR inside
            // the line is refused. Empty lines are skipped and produce no output.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.empty())
                continue;
            allOk = conjugateVerb(line, lang, firstTense, lastTense, out, messages, result) && allOk;
        }
    }
    // The remaining buffer is written and stdout flushed. A failure anywhere gives exit status 3,
    // which takes precedence over the status for refused verbs.
    if (!out.finish())
        return writeFailed(out.error());
    return allOk ? 0 : 1;
}
