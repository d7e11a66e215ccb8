#pragma once

#include <cstdint>

/** How cables look and move. Message thread. */
struct CableSettings
{
    bool transButCurJack = true; ///< Every cable is transparent but those of the jack under the pointer.
    bool hoverJackOnly = false;  ///< Cables show only while a jack is under the pointer.
    bool curvedCables = true;
    bool signalAnimationOn = true;
    double antensity = 0.5;  ///< Intensity of the signal dots, 0 to 1.
    float antSpeed = 200.0f; ///< Pixels per second.
    int antSpawnIntervalMs = 500;
    bool flickerColours = false;
    bool cablesMoveAway = false;
    bool threeDCables = true;
    bool cableShadows = true;
    double cableThickness = 1.0;    ///< A factor, 0.1 to 1.
    float transparencyLevel = 0.3f; ///< The opacity of transparent cables.
    bool animateCables = true;
    std::uint32_t cableColour = 0xfff0eb26; ///< ARGB.
    bool randomCableColour = true;
    bool doJackPlatterAnimations = true;
    bool showingCables = true;
};
