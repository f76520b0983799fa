// The compiled-in answer to which native command a page may call.
#pragma once

#include "result.h"

namespace orvel {

class ResolvedAccess {
public:
    static Result<ResolvedAccess> build() { return ResolvedAccess{}; }
};

}  // namespace orvel
