#pragma once
// The process's start-up registrations: the server controller class and the main form
// (the first page of every session), then the server starts from them. main() makes
// both calls, in that order, before it starts the server.

#include <functional>
#include <memory>

#include "platform/web/IWAppForm.h"
#include "platform/web/IWServerControllerBase.h"

namespace vs {

using TServerControllerFactory = std::function<std::unique_ptr<TIWServerControllerBase>()>;

void SetServerControllerFactory(TServerControllerFactory factory);
void SetMainFormFactory(TFormFactory factory);
const TServerControllerFactory& RegisteredServerController();
const TFormFactory& RegisteredMainForm();

template <class C>
void SetServerControllerClass()
{
    SetServerControllerFactory([] { return std::make_unique<C>(); });
}

template <class F>
void SetAsMainForm()
{
    SetMainFormFactory([] { return std::make_unique<F>(); });
}

}  // namespace vs
