#pragma once

// What a community tree gives back: nothing (cancelled), a community identifier, or the key of
// the group or question whose community is to be shared.
struct CommunityChoice
{
    int number = -1;          // -1 when cancelled
    bool isCommunity = false; // true: number is an identifier; false: the key of a group or question

    bool cancelled() const { return number == -1; }
};
