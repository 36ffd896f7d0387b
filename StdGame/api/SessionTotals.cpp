/*
 * Books a result into the session totals, nets them and trims winnings above the cap.
 */
#include "SessionTotals.h"

#include "Money.h"
#include "zLogWindow.h"

std::uint32_t SessionTotals::book(std::int32_t lostDelta, std::int32_t wonDelta) {
    NetMoney n = netMoney(std::int64_t{lost} + lostDelta, std::int64_t{won} + wonDelta);
    lost = n.lost;
    won = n.won;
    // Won 1999600000 with lost 0 gives 100000 to cut; excess stays below won, so won cannot wrap.
    const std::int64_t excess = std::int64_t{won} + kCapBase - lost - kCapCents;
    if (excess <= 0)
        return 0;
    const auto cut = static_cast<std::uint32_t>(excess);
    won -= cut;
    zLogWindow::logit(zLogWindow::LOG_WARN, "Winnings capped at the bankroll limit: %u cents cut",
                      static_cast<unsigned>(cut));
    return cut;
}
