// The sample template's registration, for every test of this binary.
#include "DialogFixture.h"

namespace {

const plat::ResourceRegistration registration(gametest::sampleTable);

} // namespace
