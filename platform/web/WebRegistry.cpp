/*
 * Keeps both start-up factories in function-local statics, built on first use; the setters replace
 * them, and the getters return references to the stored functions, which stay empty until set.
 */
#include "platform/web/WebRegistry.h"

namespace vs {

namespace {

TServerControllerFactory& ControllerFactory()
{
    static TServerControllerFactory factory;
    return factory;
}

TFormFactory& MainFormFactory()
{
    static TFormFactory factory;
    return factory;
}

}  // namespace

void SetServerControllerFactory(TServerControllerFactory factory) { ControllerFactory() = std::move(factory); }
void SetMainFormFactory(TFormFactory factory) { MainFormFactory() = std::move(factory); }
const TServerControllerFactory& RegisteredServerController() { return ControllerFactory(); }
const TFormFactory& RegisteredMainForm() { return MainFormFactory(); }

}  // namespace vs
