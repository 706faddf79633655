#pragma once
// A stand-in first page, registered as the main form until the sign-in page is built.

#include "platform/web/IWAppForm.h"

namespace vs {

class TfrmProvisorio : public TIWAppForm {
public:
    TfrmProvisorio() : TIWAppForm("TfrmProvisorio") {}
};

}  // namespace vs
