#include "work_estimate.h"

double work_done_fraction(const WorkSoFar& w) {
    if (w.units <= 0) return -1;
    if (w.planned <= 0 || w.prepared <= 0) return static_cast<double>(w.written) / static_cast<double>(w.units);
    // The units not yet prepared at the mean of those that are.
    const double mean = static_cast<double>(w.planned) / static_cast<double>(w.prepared);
    const double total = static_cast<double>(w.planned) + mean * static_cast<double>(w.units - w.prepared);
    const double fraction = static_cast<double>(w.ran) / total;
    return fraction < 1 ? fraction : 1;
}
