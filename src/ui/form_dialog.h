// The form dialog: a boxed column of labelled fields filled one after the
// other, with the caller's recalculation after every field.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/line_editor.h"
#include "ui/screen.h"

namespace tripex {

// What a form does besides editing its fields; each part may be left empty.
struct FormActions {
  // Runs after each field with the field just left (1-based): may change the
  // values and move to another field. FieldChanged and KeyCode are the
  // field's.
  std::function<void(std::vector<std::string>& values, int& field)> recalc;
  // How a typed field is edited, from its value as the field is entered;
  // unset, as its text shows (EditModeOf), untidied.
  std::function<FieldRules(const std::string& value)> rules;
  // The field (1-based, 0 for none) whose value is picked instead of typed,
  // and the picker: gives the field's new value (of the same width) for the
  // field at row and column, opened by opening_key (a typed character or
  // Enter), and sets KeyCode.
  int picked_field = 0;
  std::function<std::string(const std::string& value, int row, int column, int opening_key)> pick;
};

// Opens below (or above) the hardware cursor's row. True after F5.
bool FormDialog(Toolkit& tk, const std::vector<std::string>& labels,
                std::vector<std::string>& values, const FormActions& actions = {});

}  // namespace tripex
