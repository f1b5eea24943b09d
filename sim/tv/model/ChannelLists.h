// The ATV and DTV channel lists, the current program of each, and the delay
// with which a change of program shows in the current-program queries.
#ifndef TVSIM_CHANNELLISTS_H
#define TVSIM_CHANNELLISTS_H

#include "TvState.h"

namespace tvsim {

struct ProgramView {
    bool valid = false;
    int32_t index = 0;
    Channel channel{};
};

class ChannelLists {
public:
    explicit ChannelLists(TvState& state) : mState(state) {}

    // By EN_PROGRAM_COUNT_TYPE: 0 all, 1 ATV, 2 DTV, 3 TV, 4 radio, 5 data.
    int32_t count(int32_t countType);
    // programUp (+1) / programDown (-1) by EN_PROG_LOOP_TYPE.
    void step(int32_t loopType, int direction);
    // The current program of the current list. A poll counts towards showing a pending change.
    ProgramView current(bool poll);
    // The program `offset` places from the shown one, in a loop.
    ProgramView relative(int offset);
    ProgramView byIndex(int32_t index);
    ProgramView byNumber(int32_t number, int16_t serviceType);
    // By EN_FIRST_SERVICE_INPUT_TYPE: 0 current list, 1 DTV, 2 ATV; false for an empty list.
    bool firstService(int32_t inputType);
    // Tunes the program and shows it at once; false when there is none.
    bool select(int32_t number, int16_t serviceType);
    bool rename(int32_t number, int16_t serviceType, const char* name);
    void clear(ListId list);

    bool setStable(ListId list, int32_t index, bool stable);
    void setChangeShowsAt(int32_t poll);

private:
    ProgramView viewLocked(ListId list, int32_t index);
    // The first program of that number and type in either list; false when there is none.
    bool findLocked(int32_t number, int16_t serviceType, ListId& list, int32_t& index);
    void tuneLocked(ListId list, int32_t index);

    TvState& mState;
};

}  // namespace tvsim

#endif
