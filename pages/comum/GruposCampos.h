#pragma once
// The scripts with which an editor page marks its field groups: the template wraps each
// checked field in an element "dv<COLUMN>", whose whole class list the page sets (a
// failed check gives it "has-error" after "form-group", the field's change handler its
// normal classes again) and whose display it switches. Group ids and classes are fixed
// in the code and go into the script as they are.

#include <string>
#include <string_view>

namespace vs {

// document.getElementById("<grupo>").className = "<classes>";
std::string ScriptClasseGrupo(std::string_view grupo, std::string_view classes);
// document.getElementById("<grupo>").style.display = 'block'; (or 'none')
std::string ScriptExibeGrupo(std::string_view grupo, bool exibe);

// The class change, added to the reply of the current asynchronous event.
void MudaClasseGrupo(std::string_view grupo, std::string_view classes);
// The display change, appended to the page's start-up script.
void MudaExibicaoGrupo(std::string_view grupo, bool exibe);

}  // namespace vs
