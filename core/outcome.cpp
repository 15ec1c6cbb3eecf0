/*
 * Applies a command's text changes to the form at once and appends each decision to one ordered
 * step list, which endsEnabled replays to tell whether the reports end enabled.
 */
#include "core/outcome.h"

namespace accrua {

const char* boxCaption(BoxKind kind) {
  switch (kind) {
    case BoxKind::Error: return "Error";
    case BoxKind::Plain: return kAppTitle;
    case BoxKind::Information: return "Information";
  }
  return "Error";
}

void Outcome::setText(Field f, std::string text) {
  // Setting a field to the text it already holds is no change: no change rule
  // runs, as with the toolkit's own fields.
  if (form_->text(f) == text) return;
  // The form takes its copy first; once text is moved into the step, its content is unspecified.
  form_->set(f, text);
  steps_.push_back(Step::setText(f, std::move(text)));
}

void Outcome::message(BoxKind box, std::string text) { steps_.push_back(Step::message(box, std::move(text))); }

void Outcome::focus(Field f) { steps_.push_back(Step::focus(f)); }

void Outcome::enableResults(Page page) { steps_.push_back(Step::enableResults(page)); }

void Outcome::disableResults() { steps_.push_back(Step::disableResults()); }

void Outcome::fault(std::string text) { steps_.push_back(Step::fault(std::move(text))); }

// The last relevant step wins: enableResults followed by a change to a watched field gives false,
// while a change to an unwatched answer keeps true.
bool Outcome::endsEnabled() const {
  bool enabled = false;
  for (const Step& s : steps_) {
    switch (s.kind) {
      case Step::Kind::SetText:
        if (isWatched(s.field)) enabled = false;
        break;
      case Step::Kind::EnableResults: enabled = true; break;
      case Step::Kind::DisableResults: enabled = false; break;
      default: break;
    }
  }
  return enabled;
}

// "Integer overflow" becomes "Integer overflow."; an empty text becomes ".".
std::string withFullStop(const std::string& text) {
  if (!text.empty() && text.back() == '.') return text;
  return text + ".";
}

}  // namespace accrua
