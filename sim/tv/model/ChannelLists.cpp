/*
 * Navigates the ATV and DTV lists held in the shared state. Each list has a tuned position, which
 * step moves at once, and a shown position, which the queries report and which catches up only
 * after enough polls through current. select and firstService set both together, so they leave no
 * change pending. Public methods take the StateLock themselves; the ones ending in Locked rely on
 * the caller holding it.
 */
#include "ChannelLists.h"

#include <stdio.h>

namespace tvsim {

namespace {

// The order matters: step treats the DTV TV, radio and data values as one range, and every value
// from kLoopAllNoCycle on as not wrapping.
enum LoopType {
    kLoopAll,
    kLoopAtv,
    kLoopDtv,
    kLoopDtvTv,
    kLoopDtvRadio,
    kLoopDtvData,
    kLoopAllNoCycle,
    kLoopAtvNoCycle,
    kLoopDtvNoCycle,
};

int countOfType(const ChannelList& list, int16_t serviceType) {
    int n = 0;
    for (int32_t i = 0; i < list.count; ++i) n += list.items[i].serviceType == serviceType;
    return n;
}

// The next position from `from` in `direction` whose entry passes `filter`
// (-1: any); -1 when there is none.
int32_t nextPosition(const ChannelList& list, int32_t from, int direction, bool cycle, int16_t filter) {
    int32_t at = from;
    // At most one full round. When cycling, the last try lands on `from` itself, so a sole
    // matching entry is its own successor; an empty list gives -1 without a try.
    for (int32_t tries = 0; tries < list.count; ++tries) {
        at += direction;
        if (at < 0 || at >= list.count) {
            if (!cycle) return -1;
            // With 5 entries, -1 becomes 4 and 5 becomes 0.
            at = (at + list.count) % list.count;
        }
        if (filter < 0 || list.items[at].serviceType == filter) return at;
    }
    return -1;
}

}  // namespace

int32_t ChannelLists::count(int32_t countType) {
    StateLock lock(mState);
    const ChannelList& atv = mState.lists[kAtvList];
    const ChannelList& dtv = mState.lists[kDtvList];
    switch (countType) {
        case 0: return atv.count + dtv.count;
        case 1: return atv.count;
        case 2: return dtv.count;
        case 3: return countOfType(dtv, kServiceDtvTv);
        case 4: return countOfType(dtv, kServiceDtvRadio);
        case 5: return countOfType(dtv, kServiceDtvData);
        default: return 0;
    }
}

// Moves only the tuned position and restarts the poll count; shown stays behind until current lets
// it catch up. The channel's own delay wins over the general one unless it is kInheritShows.
// `index` must be valid, as it is used unchecked.
void ChannelLists::tuneLocked(ListId id, int32_t index) {
    ChannelList& list = mState.lists[id];
    list.tuned = index;
    list.pollsSinceChange = 0;
    const int32_t own = list.items[index].showAtPoll;
    list.showAt = own == kInheritShows ? mState.faults.changeShowsAt : own;
}

void ChannelLists::step(int32_t loopType, int direction) {
    StateLock lock(mState);
    // The "all" loop types stay within the current list; they do not run on from one list into the
    // other.
    ListId id = ListId(mState.currentList);
    int16_t filter = -1;
    if (loopType == kLoopAtv || loopType == kLoopAtvNoCycle) id = kAtvList;
    if (loopType == kLoopDtv || loopType == kLoopDtvNoCycle) id = kDtvList;
    if (loopType >= kLoopDtvTv && loopType <= kLoopDtvData) {
        id = kDtvList;
        // Maps the loop type to a service type by distance: kLoopDtvRadio is one past kLoopDtvTv
        // and gives kServiceDtvTv + 1. The service type constants must therefore keep the same
        // order without gaps.
        filter = int16_t(loopType - kLoopDtvTv + kServiceDtvTv);
    }
    const bool cycle = loopType < kLoopAllNoCycle;
    // Counts from the tuned position, not the shown one, so two quick steps move two programs even
    // while the first is still pending.
    const int32_t next = nextPosition(mState.lists[id], mState.lists[id].tuned, direction, cycle, filter);
    // The list becomes current even when no program was found to step to.
    mState.currentList = id;
    if (next >= 0) tuneLocked(id, next);
}

ProgramView ChannelLists::viewLocked(ListId id, int32_t index) {
    ProgramView view;
    const ChannelList& list = mState.lists[id];
    if (index < 0 || index >= list.count) return view;
    view.valid = true;
    view.index = index;
    view.channel = list.items[index];
    return view;
}

ProgramView ChannelLists::current(bool poll) {
    StateLock lock(mState);
    ChannelList& list = mState.lists[mState.currentList];
    if (poll && list.shown != list.tuned) {
        ++list.pollsSinceChange;
        // With showAt 3, the first two polls after a change still return the old program and the
        // third returns the new one. Calls with `poll` false neither count nor update.
        if (list.showAt != kNeverShows && list.pollsSinceChange >= list.showAt) list.shown = list.tuned;
    }
    return viewLocked(ListId(mState.currentList), list.shown);
}

ProgramView ChannelLists::relative(int offset) {
    StateLock lock(mState);
    const ChannelList& list = mState.lists[mState.currentList];
    if (list.count == 0) return ProgramView();
    // The second modulo handles negative offsets: with 5 entries, shown 1 and offset -3, -2 % 5 is
    // -2, plus 5 is 3. The empty list is dealt with above because it would divide by zero.
    const int32_t at = ((list.shown + offset) % list.count + list.count) % list.count;
    return viewLocked(ListId(mState.currentList), at);
}

ProgramView ChannelLists::byIndex(int32_t index) {
    StateLock lock(mState);
    return viewLocked(ListId(mState.currentList), index);
}

// Searches the lists in ListId order and leaves `id` and `index` untouched when nothing matches.
bool ChannelLists::findLocked(int32_t number, int16_t serviceType, ListId& id, int32_t& index) {
    for (int l = 0; l < kListCount; ++l) {
        const ChannelList& list = mState.lists[l];
        for (int32_t i = 0; i < list.count; ++i) {
            if (list.items[i].number == number && list.items[i].serviceType == serviceType) {
                id = ListId(l);
                index = i;
                return true;
            }
        }
    }
    return false;
}

ProgramView ChannelLists::byNumber(int32_t number, int16_t serviceType) {
    StateLock lock(mState);
    ListId id = kAtvList;
    int32_t index = 0;
    return findLocked(number, serviceType, id, index) ? viewLocked(id, index) : ProgramView();
}

bool ChannelLists::firstService(int32_t inputType) {
    StateLock lock(mState);
    ListId id = ListId(mState.currentList);
    if (inputType == 1) id = kDtvList;
    if (inputType == 2) id = kAtvList;
    ChannelList& list = mState.lists[id];
    // Set before the empty check, so a false return has still changed the current list.
    mState.currentList = id;
    if (list.count == 0) return false;
    list.tuned = list.shown = 0;
    return true;
}

bool ChannelLists::select(int32_t number, int16_t serviceType) {
    StateLock lock(mState);
    ListId id = kAtvList;
    int32_t index = 0;
    if (!findLocked(number, serviceType, id, index)) return false;
    mState.currentList = id;
    mState.lists[id].tuned = mState.lists[id].shown = index;
    return true;
}

// Unlike select, which takes the first match, this renames every matching entry in all lists. A
// name too long for the field is cut to fit.
bool ChannelLists::rename(int32_t number, int16_t serviceType, const char* name) {
    StateLock lock(mState);
    bool found = false;
    for (ChannelList& list : mState.lists) {
        for (int32_t i = 0; i < list.count; ++i) {
            Channel& c = list.items[i];
            if (c.number != number || c.serviceType != serviceType) continue;
            snprintf(c.name, sizeof c.name, "%s", name);
            found = true;
        }
    }
    return found;
}

void ChannelLists::clear(ListId id) {
    StateLock lock(mState);
    fillList(mState.lists[id], {});
}

bool ChannelLists::setStable(ListId id, int32_t index, bool stable) {
    StateLock lock(mState);
    ChannelList& list = mState.lists[id];
    if (index < 0 || index >= list.count) return false;
    list.items[index].stable = stable;
    return true;
}

// tuneLocked copies this value at each change, so a change already pending keeps the delay it
// started with.
void ChannelLists::setChangeShowsAt(int32_t poll) {
    StateLock lock(mState);
    mState.faults.changeShowsAt = poll;
}

}  // namespace tvsim
