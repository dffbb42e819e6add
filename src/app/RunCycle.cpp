/*
 * Holds the repeating part of a run. runCycle prepares the counters and then calls runTick on a
 * fixed grid until it returns false. Each tick with a running flight serves the aircraft waiting
 * to be added; a tick that finds the second flag set also does the work of that second, spread
 * over longer intervals by secondCount. Without a running flight a tick takes a separate, reduced
 * path. Wishes from the window arrive as flags in the requests and are picked up here.
 */
#include <chrono>

#include "app/Run.hpp"
#include "app/TickGrid.hpp"
#include "services/Log.hpp"
#include "services/TimeText.hpp"
#include "settings/ParameterTable.hpp"
#include "status/ControlIds.hpp"
#include "ui/commands/Commands.hpp"

namespace corv::app {

using namespace std::chrono_literals;
using Clock = TickGrid::Clock;

namespace {
// Follows from the 10 ms cycle and has to change with it.
constexpr int ticksPerSecond = 100;
constexpr int renewalMinutes = 20;

void fillCallsignList(status::ControlStates& controls) {
    const auto entries = settings::CALLSIGN_2_OBJECTID.entries();
    std::vector<std::string> callsigns;
    int selected = -1;
    for (const auto& [callsign, objectId] : entries) {
        // The size before the append is the index this entry is about to get: a match on the third
        // entry gives 2. With no match the selection stays at -1.
        if (callsign == settings::CALLSIGN_2_OBJECTID.value())
            selected = static_cast<int>(callsigns.size());
        callsigns.push_back(callsign);
    }
    controls.setListEntries(settings::CALLSIGN_2_OBJECTID.controlId, std::move(callsigns));
    controls.selectListEntry(settings::CALLSIGN_2_OBJECTID.controlId, selected);
}
}  // namespace

void Run::runCycle() {
    ctx_.subsystems.airports.parkAirportTick(true);
    ctx_.subsystems.realTraffic.runWatchdog();
    // onSecondTick adds one before the interval tests, so the first second counts as 1 and not as
    // 0, which would be a multiple of every interval.
    ctx_.run.secondCount = 0;
    ctx_.timeKeyNow = airports::currentTimeKey();
    ctx_.subsystems.realTraffic.setAcceptingTraffic(true);
    fillCallsignList(ctx_.controls);
    ctx_.controls.setEnabled(status::button::callsignList, true);

    TickGrid grid(Clock::now());
    bool running = runTick();
    while (running) {
        const Clock::time_point deadline = grid.nextDue(Clock::now());
        // Sleeps whole milliseconds and measures again, because a sleep may end late. With 9.6 ms
        // left it asks for 9; a remainder below 1 ms is not slept, so a tick can start slightly
        // early.
        for (auto left = deadline - Clock::now(); left >= 1ms; left = deadline - Clock::now()) {
            ctx_.sleep(std::chrono::floor<std::chrono::milliseconds>(left));
        }
        grid.tickRuns(Clock::now(), ctx_.run.secondTick);
        running = runTick();
    }
}

// Returns false to end the cycle. With a running flight, a stop is looked for only after the work
// of a second; otherwise it is looked for on each tick.
bool Run::runTick() {
    sim::SimulatorPort& simulator = ctx_.subsystems.simulator;
    if (!simulator.flightRunning() || simulator.hasError()) {
        onFlightNotRunning();
        return !ctx_.run.stopOrClosed();
    }
    ctx_.subsystems.traffic.handleAddingStack();
    // Taking and clearing the flag in one step makes each signal count once. It is not reached
    // without a running flight, so secondCount stands still during that time.
    if (!ctx_.run.secondTick.exchange(false)) return true;

    onSecondTick();
    if (ctx_.run.stopOrClosed()) return false;

    const int second = ctx_.run.secondCount;
    // A second that is a multiple of 5 runs none of the 16, 59 and 61 second tasks.
    if (second % 5 == 0) {
        runFiveSecondTasks();
        if (second % 15 == 0) every15Seconds();
    } else {
        runOtherSecondTasks(second);
    }
    return true;
}

void Run::runFiveSecondTasks() {
    realtraffic::RealTrafficPort& realTraffic = ctx_.subsystems.realTraffic;
    realTraffic.setReferencePositionFromUser();
    if (realTraffic.connected()) realTraffic.sendSimTime();
    if (ctx_.subsystems.airports.hasReservedStand())
        ctx_.subsystems.airports.keepReservedStandFree();
    // A re-read that was put off gets its next chance here, five seconds later.
    handleReRead();
}

// The caller has sorted out multiples of 5, so the 16 second task runs at 16, 32, 48 and 64 but
// not at 80. It also rests between the two phases of a static renewal.
void Run::runOtherSecondTasks(int second) {
    if (second % 16 == 0 && !renewalPhaseMarked_) ctx_.subsystems.airports.parkAirportTick(false);
    if (second % 59 == 0) ctx_.subsystems.realTraffic.runWatchdog();
    if (second % 61 == 0) ctx_.subsystems.traffic.checkParkedVersusStatic();
}

void Run::onSecondTick() {
    live::TrafficPort& traffic = ctx_.subsystems.traffic;
    // The end of a pause is noticed at the first second tick with a running flight, not at the
    // first tick.
    if (ctx_.run.flightPaused) {
        ctx_.run.flightPaused = false;
        services::log("{} Flight resumed", services::clockText());
        ctx_.subsystems.realTraffic.setAcceptingTraffic(true);
    }
    ctx_.messages.onSecondTick();
    traffic.recountLive();
    ctx_.timeKeyNow = airports::currentTimeKey();
    ctx_.run.secondCount += 1;
    traffic.runStaticTwinCheck();

    // The flag is read and cleared in one step, so a click that comes during the work is kept for
    // the next second.
    if (ctx_.requests.flushStaticRequested.exchange(false)) {
        ctx_.subsystems.airports.removeAllStatic();
        // Keeps the minute countdown from announcing a static update, which would bring back the
        // aircraft just removed.
        settings::INITIAL_LOAD_ONLY.setCurrent(true);  // for this run only
        settings::INITIAL_LOAD_ONLY.showCurrent(ctx_.controls);
    }
    if (ctx_.requests.callsignListRequested.exchange(false)) {
        ctx_.display.update([](status::DisplaySnapshot& d) { d.selectionText.clear(); });
        ctx_.window.repaintBand(status::Band::Controls);
        traffic.rebuildCallsignList();
    }

    const bool userOnGround = ctx_.subsystems.simulator.userAircraft().onGround;
    if (userOnGround && settings::COLLISION_USER_GND.value()) traffic.checkUserGroundCollisions();
    if (!userOnGround && settings::COLLISION_USER_AIR.value()) traffic.checkUserAirCollisions();
    if (settings::COLLISION_LIVE_PARKED_GND.value()) traffic.checkLiveVersusStaticCollisions();

    if (ctx_.requests.blockChanged) {
        if (const std::string blocked = settings::BLOCK_CALLSIGN.value(); !blocked.empty()) {
            traffic.removeBlockedCallsign(blocked);
        }
        ctx_.requests.blockChanged = false;
    }
    if (ctx_.requests.staticComputationRunning) {
        const int queued = ctx_.subsystems.airports.staticQueuedCount();
        bool changed = false;
        // The old and new counts are compared inside the update, and the band is repainted only
        // when they differ.
        ctx_.display.update([queued, &changed](status::DisplaySnapshot& d) {
            changed = d.parking.staticQueued != queued;
            d.parking.staticQueued = queued;
        });
        if (changed) ctx_.window.repaintBand(status::Band::Parking);
    }
}

void Run::every15Seconds() {
    airports::AirportsPort& airports = ctx_.subsystems.airports;
    // The renewal runs in two phases, 15 s apart, so that the callsigns seen meanwhile are known.
    if (ctx_.requests.staticRenewalRequested && !renewalPhaseMarked_) {
        // From now until the next call the callsigns are collected; the mark also holds back the
        // 16 second park airport task.
        renewalPhaseMarked_ = true;
        commands_.lockParkingControls();
        ctx_.subsystems.realTraffic.startCallsignCollection();
    } else if (renewalPhaseMarked_) {
        renewalPhaseMarked_ = false;
        ctx_.messages.clearAll();
        // With no park airport or an empty stand list nothing is renewed, but the request still
        // counts as done.
        if (airports.parkAirportSet() && !airports.standListEmpty()) airports.renewStaticParking();
        ctx_.requests.staticRenewalRequested = false;
    }
    if (ctx_.subsystems.realTraffic.receiverIdle()) ctx_.subsystems.realTraffic.runWatchdog();

    const int second = ctx_.run.secondCount;
    // Each interval below is a multiple of the one before, so an early return leaves out all the
    // longer ones.
    if (second % 30 != 0) return;
    if (ctx_.requests.rematchRequested.exchange(false)) ctx_.subsystems.traffic.clearNoLiverySet();
    if (settings::AUTO_RANGE.value()) commands_.computeAutoRadius();

    if (second % 60 != 0) return;
    int minutesLeft = ctx_.requests.renewalMinutesLeft;
    // The count goes from 20 down to 1 and then back to 20 without showing 0, which makes a full
    // round of 20 minutes. It restarts even when the conditions below prevent the update.
    if (minutesLeft == 1 || minutesLeft < 0) {
        minutesLeft = renewalMinutes;
        if (airports.parkAirportSet() && !settings::INITIAL_LOAD_ONLY.value() &&
            !ctx_.requests.staticComputationRunning && !ctx_.requests.staticRenewalRequested) {
            commands_.announceStaticUpdate();
        }
    } else {
        --minutesLeft;
    }
    ctx_.requests.renewalMinutesLeft = minutesLeft;
    ctx_.display.update(
        [minutesLeft](status::DisplaySnapshot& d) { d.minutesToRenewal = minutesLeft; });
    ctx_.window.repaintBand(status::Band::Controls);

    if (second % 1200 == 0) ctx_.subsystems.traffic.logNoLiverySet();
    // After a day's worth of counted seconds the counter starts again; the next second is 1.
    if (second % 86400 == 0) {
        ctx_.run.secondCount = 0;
        ctx_.subsystems.liveries.logMatchingSummary();
        ctx_.subsystems.traffic.clearHexidLiveryCache();
    }
}

void Run::onFlightNotRunning() {
    // Done once on entering the pause: traffic is refused and the simulator queues are emptied.
    if (!ctx_.run.flightPaused) {
        ctx_.subsystems.realTraffic.setAcceptingTraffic(false);
        ctx_.run.flightPaused = true;
        notRunningCountdown_ = ticksPerSecond;
        ctx_.subsystems.simulator.clearQueues();
        services::log("{} Flight not running", services::clockText());
    }
    ctx_.subsystems.traffic.processSimNotices();
    // Stands in for the second tick. The count is set to 100 and lowered in the same call, so the
    // block runs on the 100th tick, about one second after the flight stopped, and then every 100
    // ticks.
    if (--notRunningCountdown_ < 1) {
        handleReRead();
        ctx_.subsystems.realTraffic.sendUserPosition();
        notRunningCountdown_ = ticksPerSecond;
        ctx_.subsystems.traffic.recountLive();
        ctx_.timeKeyNow = airports::currentTimeKey();
    }
}

void Run::handleReRead() {
    // While static parking is being computed the request stays set and is tried again later.
    if (!ctx_.requests.reReadRequested || ctx_.requests.staticComputationRunning) return;
    const std::string result = ctx_.subsystems.airports.recheckParkAirports();
    if (!result.empty()) ctx_.messages.showMessage(result, true);
    // The controls are given back whether or not the recheck had a message to show.
    ctx_.controls.setEnabled(status::button::reRead, true);
    ctx_.controls.setEnabled(settings::DESTINATION.controlId, true);
    ctx_.requests.reReadRequested = false;
}

}  // namespace corv::app
