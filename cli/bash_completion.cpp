/*
 * Turns the table of commands into a bash script by pasting names and words between fixed pieces
 * of shell code. bashCompletionScript walks the commands once and gathers the command names, an
 * arm listing the options of each command, an arm telling what those options take (built by
 * valueCase) and the commands with a file operand. Each name or word goes through checked before
 * it is pasted, since the script uses them as bare case labels and as lists split at blanks.
 */
#include "cli/bash_completion.h"

#include <stdexcept>

namespace accrua::cli {

namespace {

// Refuses instead of quoting: a blank would split one word into two, and a "|", ")" or "*" would
// change the case pattern it lands in. An empty word is refused too, as it would leave a bare "--"
// for an option or vanish from a word list.
std::string checked(std::string_view word) {
  if (word.empty() || word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-") !=
                          std::string_view::npos) {
    throw std::invalid_argument("not a word for the completion: \"" + std::string(word) + "\"");
  }
  return std::string(word);
}

// "--a|--b|--c", for a case pattern.
std::string pattern(const std::vector<std::string>& options) {
  std::string text;
  for (const std::string& option : options) text += (text.empty() ? "" : "|") + option;
  return text;
}

// The case of one command in _accrua_cli_value: each option's kind.
std::string valueCase(const Command& command) {
  // Flags, file options and free texts each share one arm, since their answer is the same for the
  // whole group. An option with fixed words needs an arm of its own, which goes straight into
  // text.
  std::vector<std::string> flags, files, texts;
  std::string text;
  for (const OptionKind& kind : command.options()) {
    const std::string option = "--" + checked(kind.name);
    // The order of the tests decides the kind: an option that takes a value and has both file and
    // words set is completed as a file.
    if (!kind.takesValue) {
      flags.push_back(option);
    } else if (kind.file) {
      files.push_back(option);
    } else if (!kind.words.empty()) {
      // For batch's --format this gives --format) echo "words json csv" ;; and the script matches
      // words*, strips that prefix with ${kind#words} and hands " json csv" to compgen.
      text += "                " + option + ") echo \"words";
      for (const std::string_view word : kind.words) text += " " + checked(word);
      text += "\" ;;\n";
    } else {
      texts.push_back(option);
    }
  }
  // An empty group must write no arm: pattern would return an empty text, and a case arm with
  // nothing before its ")" is a syntax error in bash.
  if (!flags.empty()) text += "                " + pattern(flags) + ") echo flag ;;\n";
  if (!files.empty()) text += "                " + pattern(files) + ") echo file ;;\n";
  if (!texts.empty()) text += "                " + pattern(texts) + ") echo text ;;\n";
  return "        " + checked(command.name) + ")\n            case $2 in\n" + text +
         "            esac\n            ;;\n";
}

}  // namespace

std::string bashCompletionScript(std::span<const Command> commands) {
  std::string names;
  std::string options;
  std::string values;
  std::string fileOperands;
  for (const Command& command : commands) {
    names += (names.empty() ? "" : " ") + checked(command.name);
    std::string list;
    for (const OptionKind& kind : command.options()) list += "--" + checked(kind.name) + " ";
    // Help and version are added here for every command; valueCase does not add them. An option
    // without an arm prints nothing, which the script treats like a flag: the next word is not its
    // value.
    list += "--" + checked(kHelpOption.name) + " --" + checked(kVersionOption.name);
    options += "        " + checked(command.name) + ") echo \"" + list + "\" ;;\n";
    values += valueCase(command);
    if (command.fileOperand) fileOperands += (fileOperands.empty() ? "" : "|") + checked(command.name);
  }
  // The delimiter sh is needed because the shell code itself holds a ")" followed by a quote,
  // which would end a plain raw string. When no command has a file operand, the last case gets the
  // label '' instead of an empty one; it keeps the syntax valid and matches nothing, as the script
  // has already returned when the command is empty.
  return R"sh(# bash completion for accrua-cli                                -*- shell-script -*-
#
# Made from accrua-cli's own option tables when it is built: the commands,
# each command's options, the words an option takes, and file names.
# bash-completion loads it the first time accrua-cli is completed.

# The options COMMAND takes.
_accrua_cli_options()
{
    case $1 in
)sh" + options +
         R"sh(    esac
}

# What the option OPTION of COMMAND takes: "flag" (no value), "file", "text",
# or "words" and the only words it takes; nothing for an unknown option.
_accrua_cli_value()
{
    case $1 in
)sh" + values +
         R"sh(    esac
}

_accrua_cli_files()
{
    if declare -F _filedir >/dev/null 2>&1; then
        _filedir
    else
        compopt -o filenames 2>/dev/null
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}

_accrua_cli()
{
    local cur prev words cword split=false
    if declare -F _init_completion >/dev/null 2>&1; then
        _init_completion -s || return
    else
        COMPREPLY=()
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        words=("${COMP_WORDS[@]}")
        cword=$COMP_CWORD
    fi

    # The command, and whether the word before the cursor is an option that
    # takes the word at the cursor as its value ("--" ends the options).
    local command= word i value=false ended=false
    for ((i = 1; i < cword; i++)); do
        word=${words[i]}
        if $value; then
            value=false
        elif [[ -z $command ]]; then
            [[ $word == -* ]] || command=$word
        elif ! $ended; then
            if [[ $word == -- ]]; then
                ended=true
            elif [[ $word != *=* ]]; then
                case $(_accrua_cli_value "$command" "$word") in
                    file | text | words*) value=true ;;
                esac
            fi
        fi
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W ")sh" +
         names + " --" + checked(kHelpOption.name) + " --" + checked(kVersionOption.name) + R"sh(" -- "$cur"))
        return
    fi
    if $value || $split; then
        local kind
        kind=$(_accrua_cli_value "$command" "$prev")
        case $kind in
            file) _accrua_cli_files ;;
            words*) COMPREPLY=($(compgen -W "${kind#words}" -- "$cur")) ;;
        esac
        return
    fi
    # An operand: batch's file; before "--" a word with no "-" in front, or
    # an empty one, which may also become an option.
    local files=false
    case $command in
        )sh" +
         (fileOperands.empty() ? std::string("''") : fileOperands) + R"sh() files=true ;;
    esac
    if $ended || [[ -n $cur && $cur != -* ]]; then
        $files && _accrua_cli_files
        return
    fi
    [[ -z $cur ]] && $files && _accrua_cli_files
    COMPREPLY+=($(compgen -W "$(_accrua_cli_options "$command")" -- "$cur"))
} &&
    complete -F _accrua_cli accrua-cli

# ex: filetype=sh
)sh";
}

}  // namespace accrua::cli
