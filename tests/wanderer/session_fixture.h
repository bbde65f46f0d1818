#pragma once
// Every game test starts from the state of a fresh run: the session, the
// display policy and the way the screens are shown reset before each case.
#include "flow/gamedisplay.h"
#include "world/session.h"

#include "screen/presentation.h"

#include <gtest/gtest.h>

namespace testing_support {

template <class Base>
class FreshSessionBase : public Base {
protected:
    void SetUp() override
    {
        world::session().reset();
        gameflow::display().reset();
        common::Presentation::instance().reset();
    }
};

using FreshSession = FreshSessionBase<::testing::Test>;
template <class Param>
using FreshSessionWithParam = FreshSessionBase<::testing::TestWithParam<Param>>;

} // namespace testing_support
