/*
 * Holds two constant tables, one of command types and one of direct commands, and answers
 * questions about them. Names from a plan are turned into numbers by typeNumber and
 * directCommandNumber, while isServed takes a command already in numbers and looks its row up
 * again. The same rows feed the printed list, so an edit to a row changes the lookups and the list
 * together. Nothing here is written after start-up, so the functions need no order of calls.
 */
#include "Commands.h"

namespace atctl {

namespace {

const char kNotServed[] = "";

// Each row carries its own number, as the index does not give it: 15 stands at index 0. The 17 of
// DIRECT must stay equal to kDirectType, which isServed and printCommandList use without looking
// here.
const CommandType kTypes[] = {
        {15, "KEY_SHORT_PRESS"},
        {16, "KEY_LONG_PRESS"},
        {17, "DIRECT"},
        {18, "SI"},
        {19, "TTX"},
        {20, "AUDIO"},
        {21, "MISC"},
        {22, "SUBTITLE"},
        {23, "CI"},
        {24, "OSD_DUMP"},
        {25, "EPG"},
        {26, "PVR"},
        {27, "MM_MOVIE"},
        {28, "MM_MUSIC"},
        {29, "MM_PHOTO"},
        {30, "APP"},
        {31, "HBBTV"},
        {32, "OAD"},
        {33, "CLOCK"},
        {34, "CC"},
        {35, "NETWORK"},
        {36, "VIDEO"},
        {37, "FACTORYMODE"},
        {38, "HSL_IFILE"},
        {39, "CUSTOMER"},
        {40, "AUDIODSP"},
        {41, "TIMER"},
        {42, "THREEDIMENSION"},
        {43, "PICTURE"},
        {44, "ARBOR"},
        {45, "FLOWCAST"},
        {46, "TEE"},
        {47, "ESPLAYER"},
};

// The numbers have gaps (13 is followed by 20, 33 by 44, 45 by 88), so a row is found by scanning
// and not by index. Of two rows with one number isServed would see only the first. The order here
// is the order of the printed list, and checks must not be null, since its first character is read
// unasked.
const DirectCommand kDirect[] = {
        {1, "SET_INPUT_SOURCE", "SOURCE (1 ATV, 23 HDMI, 28 DTV, ...)",
         "selects the source; passes if the TV then reports it as the current one"},
        {2, "GET_INPUT_SIGNAL", "-",
         "the signal check of the suite's source: a tuner source as DTV_SIGNAL or ATV_SIGNAL, another the "
         "player's signal answer"},
        {3, "DTV_SCAN", "COUNTRY (9 Germany, ...)",
         "a digital scan for the country on the TV's route (DVB-C with its scan parameters), then the first "
         "digital service; passes when the scan ends, fails at once on another route"},
        {4, "ATV_SCAN", "COUNTRY (9 Germany, ...)",
         "an analogue scan from 45.2 to 876.25 MHz for the country; passes when the scan ends"},
        {5, "GET_DTV_CHANNEL_LIST", "-", kNotServed},
        {6, "GET_ATV_CHANNEL_LIST", "-", kNotServed},
        {7, "SET_AMP", "-", kNotServed},
        {8, "GET_INPUT_SOURCE", "-",
         "selects the suite's source (at first the TV's current one) again and writes its number to the test "
         "log; fails if it cannot be selected"},
        {9, "SET_AUTO_SCART", "-", kNotServed},
        {10, "VIDEO_CHECK", "-", kNotServed},
        {11, "DTV_DIRECT_SCAN", "RF", "manual digital tuning, not implemented: always fails"},
        {12, "ATV_DIRECT_SCAN", "FREQUENCY (MHz)", "manual analogue tuning, not implemented: always fails"},
        {13, "OPEN_USB_LOG", "-", kNotServed},
        {20, "ATSC_AIR_CABLE", "-", kNotServed},
        {21, "GET_ATSC_AIR_CABLE", "-", kNotServed},
        {22, "GET_ATSC_CHANNEL_LIST", "-", kNotServed},
        {23, "ATV_GET_FREQUENCY", "-", kNotServed},
        {24, "GET_VIDEO_STATE", "-", kNotServed},
        {25, "GET_ATV_STAND", "-", kNotServed},
        {26, "GET_ASPECT_RATIO", "-", kNotServed},
        {27, "SET_ASPECT_RATIO", "-", kNotServed},
        {28, "DTV_SIGNAL", "-",
         "steps through every digital channel; passes if each change shows within six 2 s polls and every "
         "channel has a stable signal"},
        {29, "ATV_SIGNAL", "-",
         "steps through every analogue channel; passes if each change shows within six 2 s polls (channels "
         "without a stable signal are only counted)"},
        {30, "DELETE_ALL_CHANNEL", "-", kNotServed},
        {31, "DTV_CHANNEL_CHANGE_DIFFERENT_MUX", "-", kNotServed},
        {32, "DTV_CHANNEL_CHANGE_SAME_MUX", "-", kNotServed},
        {33, "ATV_CHANNEL_CHANGE", "-", kNotServed},
        {44, "GET_ATV_CHANNEL_NUMBER", "-", "prints the analogue channel count (serviceNum=N); passes"},
        {45, "GET_DTV_CHANNEL_NUMBER", "-", "prints the digital channel count (serviceNum=N); passes"},
        {88, "GET_SYS_ROUTE", "-", "writes the DTV route (DVBT, DVBC, DTMB) to the test log; fails for another"},
        {89, "SET_SYS_ROUTE", "ROUTE (0 DVB-T, 1 DVB-C, 2 DTMB)",
         "writes E_ROUTE_DVBT (for 0 and 2) or E_ROUTE_DVBC to the test log and passes if the player switches; "
         "another value fails with \"Error SYS route type\""},
        {90, "DVBC_OPERATOR", "-", kNotServed},
        {91, "DVBS_SCAN", "-", kNotServed},
        {92, "SELECT_DTV_CHANNEL", "-", "changes to the next digital channel with a stable signal; passes there"},
        {93, "KERNEL_MODE", "-", kNotServed},
        {94, "ATV_SAVE_PROGRAM", "-", kNotServed},
};

}  // namespace

// The rows have static storage: the pointer stays valid for the whole run and the caller frees
// nothing. The count is handed out beside it because a pointer no longer tells the array's size.
const CommandType* commandTypes(size_t* count) {
    *count = sizeof kTypes / sizeof kTypes[0];
    return kTypes;
}

const DirectCommand* directCommands(size_t* count) {
    *count = sizeof kDirect / sizeof kDirect[0];
    return kDirect;
}

// The comparison is exact and minds the case: "DIRECT" gives 17, "direct" gives false. On false
// *number keeps what the caller had in it.
bool typeNumber(const std::string& name, int* number) {
    for (const CommandType& type : kTypes) {
        if (name == type.name) {
            *number = type.number;
            return true;
        }
    }
    return false;
}

// The number is only the second half of a command: "GET_INPUT_SOURCE" gives 8, which needs the
// type 17 before it to make the "17 8" that isServed reads. A name is found here whether or not
// its command is served.
bool directCommandNumber(const std::string& name, int* number) {
    for (const DirectCommand& command : kDirect) {
        if (name == command.name) {
            *number = command.number;
            return true;
        }
    }
    return false;
}

bool isServed(const std::string& command) {
    int type = 0;
    int number = 0;
    // Both numbers must be read, so "17" alone and "DIRECT 8" give false. What follows them is not
    // looked at: "17 1 23" is judged as command 1, whatever its source.
    if (sscanf(command.c_str(), "%d %d", &type, &number) != 2 || type != kDirectType) return false;
    for (const DirectCommand& direct : kDirect) {
        // The first character of the checks text decides. A number with no row, such as 40, leaves
        // the loop and gives false as well.
        if (direct.number == number) return *direct.checks != 0;
    }
    return false;
}

void printCommandList(FILE* out) {
    fprintf(out, "TYPE       CMD  NAME                              PARAMETERS\n");
    for (const DirectCommand& command : kDirect) {
        // The name column is 32 wide because DTV_CHANNEL_CHANGE_DIFFERENT_MUX has 32 characters; a
        // longer name would push its parameters out from under the heading.
        fprintf(out, "%d DIRECT  %3d  %-32s  %s\n                 %s\n", kDirectType, command.number, command.name,
                command.parameters, *command.checks ? command.checks : "not served: always fails");
    }
}

}  // namespace atctl
