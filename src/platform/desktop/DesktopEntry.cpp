/*
 * Turns the text of a desktop entry into fields, and its Exec value into a list of arguments. The
 * work is done in layers whose order matters: ParseDesktopEntry undoes the string escapes, then
 * ExecCommand has SplitExec undo the quoting and ExpandFieldCodes fill in the codes. Since codes
 * are expanded after the split, an entry name with spaces put in for %c stays one argument.
 * Failures return nullopt with `error` set; IsReverseDomainId stands apart and only checks an id's
 * form.
 */
#include "platform/desktop/DesktopEntry.h"

namespace gw {

namespace {

bool IsIdChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // '\r' goes too, so files with CRLF line ends parse like the others.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The string escapes of every value: \s \n \t \r \\. Other backslashes stay for Exec's quoting.
std::string UnescapeValue(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[i + 1];
        switch (next) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // Both characters are kept, so \" and \$ reach SplitExec intact. Four backslashes in a
        // quoted Exec argument become two here and one after SplitExec.
        default: out += '\\'; out += next; break;
        }
        ++i;
    }
    return out;
}

// Characters that must be quoted in an Exec argument (a shell would give them meaning).
bool IsReserved(char c)
{
    static constexpr std::string_view reserved = "\"'\\><~|&;$*?#()`";
    return reserved.find(c) != std::string_view::npos;
}

// Splits Exec into arguments with quoting undone.
bool SplitExec(std::string_view exec, std::vector<std::string>& args, std::string& error)
{
    // Each turn of the loop skips one blank or reads one whole argument, so runs of blanks make no
    // empty arguments. An explicit "" does make one.
    std::size_t i = 0;
    while (i < exec.size()) {
        if (exec[i] == ' ' || exec[i] == '\t') {
            ++i;
            continue;
        }
        std::string arg;
        if (exec[i] == '"') {
            ++i;
            bool closed = false;
            while (i < exec.size()) {
                const char c = exec[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves `closed` false, so it is reported
                    // as an unterminated quote.
                    if (i == exec.size()) break;
                    const char escaped = exec[i++];
                    // Inside quotes a backslash may stand only before these four characters; the
                    // pair then adds the second one alone.
                    if (escaped != '"' && escaped != '`' && escaped != '$' && escaped != '\\') {
                        error = "Exec has an unknown escape \\" + std::string(1, escaped) + " in quotes";
                        return false;
                    }
                    arg += escaped;
                    continue;
                }
                if (c == '`' || c == '$') {
                    error = "Exec has an unescaped shell character in quotes";
                    return false;
                }
                arg += c;
            }
            if (!closed) {
                error = "Exec has an unterminated quote";
                return false;
            }
            // A closing quote must end the argument: "a"b is refused here, and a"b" in the
            // unquoted branch, where '"' is a reserved character.
            if (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
                error = "Exec quotes only part of an argument";
                return false;
            }
        } else {
            while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
                if (IsReserved(exec[i]) || exec[i] == '\n') {
                    error = "Exec has the shell character '" + std::string(1, exec[i]) +
                            "' outside quotes";
                    return false;
                }
                arg += exec[i++];
            }
        }
        args.push_back(std::move(arg));
    }
    return true;
}

// Expands the field codes of one argument into `out`; false for an unknown code. An argument that
// held nothing but dropped codes disappears; "%i" alone becomes two arguments or none.
bool ExpandFieldCodes(const std::string& arg, const DesktopEntry& entry, const std::string& entryPath,
                      std::vector<std::string>& out, std::string& error)
{
    // %i counts only as a whole argument, since it may become two. Within a longer one, as in
    // --x=%i, it reaches the switch below and is refused as unknown.
    if (arg == "%i") {
        if (!entry.icon.empty()) {
            out.push_back("--icon");
            out.push_back(entry.icon);
        }
        return true;
    }
    std::string expanded;
    bool dropped = false;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        if (arg[i] != '%') {
            expanded += arg[i];
            continue;
        }
        if (i + 1 == arg.size()) {
            error = "Exec ends in a lone %";
            return false;
        }
        // The index moves past the code, so what follows is read afresh: %%f gives the text %f,
        // not a dropped file code.
        const char code = arg[++i];
        switch (code) {
        case '%': expanded += '%'; break;
        case 'c': expanded += entry.name; break;
        case 'k': expanded += entryPath; break;
        case 'f': case 'F': case 'u': case 'U':
        case 'd': case 'D': case 'n': case 'N': case 'v': case 'm':
            dropped = true;   // files and URLs to open: we pass none
            break;
        default:
            error = "Exec has the unknown field code %" + std::string(1, code);
            return false;
        }
    }
    // With no files, %f vanishes but --file=%f stays as --file=. An argument written as "" also
    // stays, because no code was dropped from it.
    if (!(dropped && expanded.empty())) out.push_back(std::move(expanded));
    return true;
}

} // namespace

bool IsReverseDomainId(std::string_view id)
{
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    std::size_t length = 0;
    for (const char c : id) {
        if (c == '.') {
            // An empty segment: the id starts with a dot or has two in a row.
            if (length == 0) return false;
            ++segments;
            length = 0;
        } else if (IsIdChar(c)) {
            ++length;
        } else {
            return false;
        }
    }
    // The last segment has no dot after it to trigger the check in the loop, so an id ending in a
    // dot is caught here.
    if (length == 0) return false;
    // `segments` counts dots, one less than the segments: "org.example" has 1 and passes, "org"
    // has 0 and fails.
    return segments + 1 >= 2;
}

std::optional<DesktopEntry> ParseDesktopEntry(std::string_view text, std::string& error)
{
    if (text.size() > MaxDesktopEntryBytes) {
        error = "desktop entry larger than " + std::to_string(MaxDesktopEntryBytes) + " bytes";
        return std::nullopt;
    }
    DesktopEntry entry;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack a newline; then all the remaining text is taken and the loop
        // ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                error = "line " + std::to_string(lineNumber) + ": unterminated group header";
                return std::nullopt;
            }
            // The whole header must match exactly. Any other group turns key reading off until the
            // main group's header comes.
            inMainGroup = line == "[Desktop Entry]";
            if (inMainGroup && sawMainGroup) {
                error = "line " + std::to_string(lineNumber) + ": second [Desktop Entry] group";
                return std::nullopt;
            }
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        // Only the first '=' divides key from value, so a value may hold more of them, as in
        // Exec=app --mode=x.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = "line " + std::to_string(lineNumber) + ": neither a key nor a group";
            return std::nullopt;
        }
        // This comes after the check for '=', so a malformed line in any group refuses the whole
        // file.
        if (!inMainGroup) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        // Trimmed before unescaping, so blanks written as \s or \t at either end of the value
        // survive.
        const std::string value = UnescapeValue(Trim(line.substr(equals + 1)));
        // Keys must match exactly and in case, and others are ignored. When a key is repeated, the
        // last value wins.
        if (key == "Type") entry.type = value;
        else if (key == "Name") entry.name = value;
        else if (key == "Exec") entry.exec = value;
        else if (key == "TryExec") entry.tryExec = value;
        else if (key == "Path") entry.path = value;
        else if (key == "Icon") entry.icon = value;
        else if (key == "Hidden") entry.hidden = value == "true";
    }
    if (!sawMainGroup) {
        error = "no [Desktop Entry] group";
        return std::nullopt;
    }
    return entry;
}

std::optional<std::vector<std::string>> ExecCommand(const DesktopEntry& entry,
                                                    const std::string& entryPath, std::string& error)
{
    std::vector<std::string> split;
    if (!SplitExec(entry.exec, split, error)) return std::nullopt;
    std::vector<std::string> command;
    for (const std::string& arg : split) {
        if (!ExpandFieldCodes(arg, entry, entryPath, command, error)) return std::nullopt;
    }
    // No arguments are left when Exec is missing, blank or held only dropped codes; an empty first
    // one comes from a leading "".
    if (command.empty() || command.front().empty()) {
        error = "Exec names no program";
        return std::nullopt;
    }
    // Checked after expansion, and only for the program: later arguments may hold '='.
    if (command.front().find('=') != std::string::npos) {
        error = "Exec's program name holds '='";
        return std::nullopt;
    }
    return command;
}

} // namespace gw
