// What a command decided, as an ordered list of steps for the window (or the
// command-line tool) to carry out: replace a field's text, show a message box,
// move the focus, enable or disable the report commands, or end with a fault.
// The order is the behaviour: a text replaced after a box is replaced only
// once the user has closed the box.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/extended.h"
#include "core/fields.h"

namespace accrua {

// The three message boxes: "Error" with the error symbol, the plain box under
// the application's title without a symbol, "Information".
enum class BoxKind { Error, Plain, Information };

// The page whose Calculate button ran; it names the report buttons to enable.
enum class Page { Loan, Savings, Daily };

inline constexpr const char* kAppTitle = "Accrua";
const char* boxCaption(BoxKind kind);

// One step, made by the constructor of its kind; a kind reads only the
// members its constructor names (the others keep their defaults).
struct Step {
  enum class Kind { SetText, Message, Focus, EnableResults, DisableResults, Fault };

  // Replace field's text with text.
  static Step setText(Field field, std::string text) {
    return {.kind = Kind::SetText, .field = field, .text = std::move(text)};
  }
  // Show a box of this kind with text.
  static Step message(BoxKind box, std::string text) {
    return {.kind = Kind::Message, .box = box, .text = std::move(text)};
  }
  // Move the focus to field.
  static Step focus(Field field) { return {.kind = Kind::Focus, .field = field}; }
  // Enable the report commands of page.
  static Step enableResults(Page page) { return {.kind = Kind::EnableResults, .page = page}; }
  // Disable all eight report commands.
  static Step disableResults() { return {.kind = Kind::DisableResults}; }
  // End the command with a fault: text is the fault's own, without the full
  // stop the general error handling appends.
  static Step fault(std::string text) { return {.kind = Kind::Fault, .text = std::move(text)}; }

  Kind kind;
  Field field = Field::MaskEdit_Principle;  // SetText, Focus
  BoxKind box = BoxKind::Error;             // Message
  Page page = Page::Loan;                   // EnableResults
  std::string text = {};                    // SetText, Message, Fault

  bool operator==(const Step&) const = default;
};

// A command's record, kept next to the Form it works on: every SetText both
// changes the form (so later steps of the same command read the new text) and
// is recorded for the window.
class Outcome {
 public:
  explicit Outcome(Form& form) : form_(&form) {}

  const Form& form() const { return *form_; }
  const std::string& text(Field f) const { return form_->text(f); }

  // Records nothing when the field already holds the text.
  void setText(Field f, std::string text);
  void message(BoxKind box, std::string text);
  void focus(Field f);
  void enableResults(Page page);
  void disableResults();
  void fault(std::string text);

  const std::vector<Step>& steps() const { return steps_; }
  // No steps again, for another command (the tool runs a batch's lines one
  // after another on one record, reusing its room).
  void clear() { steps_.clear(); }

  // Whether the report commands end enabled, replaying the steps from a
  // disabled state the way the window does: a text change of a watched field
  // disables them.
  bool endsEnabled() const;

 private:
  Form* form_;
  std::vector<Step> steps_;
};

// The one fault frame of the Calculate commands: runs body (the checks and
// the calculation, recording into out), and an ArithmeticFault it raises ends
// the command as a Fault step after the steps recorded so far.
template <class Body>
void withFaultsRecorded(Outcome& out, Body&& body) {
  try {
    body();
  } catch (const ArithmeticFault& fault) {
    out.fault(fault.what());
  }
}

// The text the general error handling shows for a fault: the text with a full
// stop appended when it does not end in one.
std::string withFullStop(const std::string& text);

}  // namespace accrua
