#include "zTopLevel.h"

void zTopLevel::setLimits(const zSize& minimum, const zSize& maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void zTopLevel::getLimits(zSize& minimum, zSize& maximum) const {
    minimum = m_minimum;
    maximum = m_maximum;
}
