/*
 * Answers as a simulator whose flight is up and free of errors: the handshake succeeds at once,
 * commands do nothing and the clock stays at 0. A test changes the public user field, and the next
 * userAircraft call returns that state.
 */
#pragma once

#include <string>

#include "sim/SimulatorPort.hpp"

namespace corv::test {

// A simulator whose flight runs; only its user aircraft is asked about.
struct RunningFlight : sim::SimulatorPort {
    void expectMajorVersion(const std::string&) override {}
    void startClient() override {}
    bool handshake() override { return true; }
    void stopClient() override {}
    bool flightRunning() const override { return true; }
    bool hasError() const override { return false; }
    void clearQueues() override {}
    sim::UserAircraftState userAircraft() const override { return user; }
    std::int64_t simulatorUnixMilliseconds() const override { return 0; }
    void resetRunState() override {}
    void createFlightPlanFolder() override {}
    void removeFlightPlanFolder() override {}

    sim::UserAircraftState user;
};

}  // namespace corv::test
