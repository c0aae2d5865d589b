#pragma once

#include "core/Error.h"

namespace db {

// A commit the server refused. The driver has rolled the transaction back
// before raising it: nothing was written and no row stays locked.
class CommitRefused : public pdv::Error
{
public:
    using pdv::Error::Error;
};

// A commit that was asked and never answered: whether the write stayed is not
// known. The caller must not say that nothing was written, nor that it was.
class CommitUnknown : public pdv::Error
{
public:
    using pdv::Error::Error;
};

} // namespace db
