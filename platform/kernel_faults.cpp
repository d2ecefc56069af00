// Fault injection state: one countdown per kind (see platform/faults.h).
#include "platform/faults.h"

#include <array>

namespace {
struct FaultPlan {
  int skip = 0;  // calls still to succeed before failing
  int count = 0; // calls to fail after that
  int err = 0;   // errno the failures report
};
std::array<FaultPlan, FAULT_KIND_COUNT> Plans;
} // namespace

void FailNext(FaultKind kind, int count, int err) { FailAfter(kind, 0, count, err); }

void FailAfter(FaultKind kind, int skip, int count, int err) {
  if (kind < 0 || kind >= FAULT_KIND_COUNT) return;
  Plans[kind] = FaultPlan{skip < 0 ? 0 : skip, count < 0 ? 0 : count, err};
}

void ResetFaults() { Plans.fill(FaultPlan{}); }

int FaultsPending(FaultKind kind) {
  if (kind < 0 || kind >= FAULT_KIND_COUNT) return 0;
  return Plans[kind].count;
}

bool TakeFault(FaultKind kind, int *err) {
  if (kind < 0 || kind >= FAULT_KIND_COUNT) return false;
  FaultPlan &plan = Plans[kind];
  if (plan.count == 0) return false;
  if (plan.skip > 0) {
    --plan.skip;
    return false;
  }
  --plan.count;
  if (err) *err = plan.err;
  return true;
}
