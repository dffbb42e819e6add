// The simulator's messages, one at a time, on the client thread.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "airports/AirportCatalogue.hpp"
#include "airports/ClosestAirport.hpp"
#include "common/ProgramIdentity.hpp"
#include "common/UserErrorException.hpp"
#include "common/ZuluTime.hpp"
#include "services/Log.hpp"
#include "services/MessageLine.hpp"
#include "services/RunState.hpp"
#include "settings/ParameterTable.hpp"
#include "sim/ConnectionCheck.hpp"
#include "sim/DefinitionData.hpp"
#include "sim/SimClient.hpp"
#include "status/DisplayState.hpp"
#include "status/WindowSeam.hpp"

namespace corv::sim {

namespace {
constexpr double teleportNm = 10.0;
constexpr double nearbyCeilingFeet = 2500.0;

// The same limit as for the user's position in the client: both coordinates within 0.0001 degrees
// of zero mean no position yet.
bool nonZero(const common::GeoPoint& position) {
    return std::abs(position.latitude) > 0.0001 || std::abs(position.longitude) > 0.0001;
}

// Joins several lambdas into one callable by inheriting from each. The using line brings their
// call operators into one overload set, from which std::visit picks by message type.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;
}  // namespace

// Sends each message to the handler for its type. There is no catch-all lambda, so a new type in
// SimMessage has to get a handler here before the visit compiles.
void SimClient::handleMessage(const SimMessage& message) {
    std::visit(
        Overloaded{
            [this](const ExceptionMessage& m) { onException(m); },
            [this](const OpenMessage& m) { onOpen(m); },
            [this](const QuitMessage&) { running_ = false; },
            [this](const EventMessage& m) { onEvent(m); },
            [this](const ObjectAddRemoveMessage& m) { onObjectAddRemove(m); },
            [this](const FilenameMessage&) {
                services::logMarked("SimConnect: New file event");
                rememberUserStand();
                newFlight();
            },
            [this](const FrameMessage&) { flushSimQueues(); },
            [this](const ObjectDataMessage& m) { onObjectData(m); },
            [this](const ObjectDataByTypeMessage& m) {
                if (m.requestId == request::nearbyAircraft) onNearbyAircraft(m);
            },
            [](const OtherMessage& m) {
                if (m.kind != messageKind::assignedObjectId && m.kind != messageKind::clientData) {
                    services::log("! Unknown Dispatch dwID {}", m.kind);
                }
            },
        },
        message);
}

// Shows the connection in steps: first that there is one, then its text, and the version test
// comes last. A rejected name throws in simulatorDisplayText, before the text is shown; a wrong
// version throws when the status already names it. In both cases clearMessage is not reached. An
// empty name returns before the status changes at all.
void SimClient::onOpen(const OpenMessage& open) {
    if (open.applicationName.empty()) {
        services::log("! Simulator name empty?");
        return;
    }
    ctx_.display.update([](status::DisplaySnapshot& d) { d.simConnected = true; });
    repaintStatus();
    const std::string displayText = simulatorDisplayText(open);
    services::log("{} connected", displayText);
    ctx_.display.update(
        [&displayText](status::DisplaySnapshot& d) { d.simDisplayText = displayText; });
    repaintStatus();
    checkSimulatorVersion(displayText, settings::SIM_INSTALL_PATH.value(), expectedMajor_);
    // Takes away the waiting line that clientThread put up.
    ctx_.messages.clearMessage();
}

void SimClient::onEvent(const EventMessage& message) {
    switch (message.eventId) {
        case event::sim: {
            // Any value but 1 counts as not running. handshake waits for this flag before it asks
            // for anything.
            const bool running = message.data == 1;
            running_ = running;
            ctx_.display.update([running](status::DisplaySnapshot& d) { d.simRunning = running; });
            repaintStatus();
            break;
        }
        case event::positionChanged:
            services::logMarked("User ac position changed");
            newFlight();
            break;
        case event::flightLoaded:
            services::log("SimConnect: flight loaded event");
            rememberUserStand();
            newFlight();
            break;
        default:
            break;
    }
}

void SimClient::onObjectAddRemove(const ObjectAddRemoveMessage& message) {
    if (message.objectKind != ObjectKind::Aircraft) return;
    if (message.eventId == event::objectAdded) {
        // Remembers the id so that onNearbyAircraft can tell a new object from a known one when
        // its data arrive. Both places leave out ids up to the user's own; until the first user
        // state reply that bound is initialUserObjectId.
        if (message.objectId > userObjectId_) queues_.addedObjects.push_back(message.objectId);
    } else if (message.eventId == event::objectRemoved) {
        // Posted for any removed aircraft without a test whether it is the program's own, so
        // readers have to match the object id.
        notices_.post({.objectId = message.objectId, .kind = SimNoticeKind::Removed});
    }
}

void SimClient::onException(const ExceptionMessage& message) {
    switch (message.exception) {
        case exception::unrecognizedId:
            // Logged only while a user position is known and no stop is under way.
            if (userPositionKnown() && !ctx_.run.stopOrClosed()) {
                services::logMarked("SIMCONNECT_EXCEPTION_UNRECOGNIZED_ID");
            }
            break;
        case exception::versionMismatch:
            throw UserErrorException(
                95, fmt::format("SimConnect Version Mismatch, dwIndex: {}", message.index));
        case exception::tooManyObjects: {
            const std::string text = "SimConnect: too many objects (max 1000)";
            // An error already in the window is not overwritten; the text then goes to the log
            // alone.
            if (ctx_.messages.texts().error.empty()) {
                ctx_.messages.showMessage(text, true);
            } else {
                services::log(text);
            }
            break;
        }
        case exception::invalidDataSize:
            services::log("SIMCONNECT_EXCEPTION_INVALID_DATA_SIZE");
            break;
        case exception::createObjectFailed:
            onCreateFailed(message.sendId);
            break;
        case exception::loadFlightplanFailed:
            services::logMarked("SimConnect exception: load flight plan failed");
            break;
        case exception::operationInvalidForObjectType:
            services::log("SIMCONNECT_EXCEPTION_OPERATION_INVALID_FOR_OBJECT_TYPE");
            break;
        default:
            services::logMarked("SIMCONNECT_EXCEPTION #{}", message.exception);
            break;
    }
}

// The exception names only a packet, so the aircraft is found through the packet id kept with the
// pending creation. The entry is erased, and a later spawn can no longer match it by tail number.
void SimClient::onCreateFailed(std::uint32_t packetId) {
    auto& pending = queues_.pending;
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [packetId](const auto& p) { return p.packetId == packetId; });
    if (found == pending.end()) return;
    // Copied first, because erase makes found invalid.
    const AircraftKey key = found->key;
    pending.erase(found);
    if (key != 0) notices_.post({.key = key, .kind = SimNoticeKind::CreateFailed});
}

void SimClient::onObjectData(const ObjectDataMessage& message) {
    switch (message.requestId) {
        case request::staticCg: {
            DefinitionReader data(message.data);
            // Both values are doubles, so reading them in the wrong order would raise no error and
            // only swap them in the notice.
            const double cgToGround = data.float64();
            const double pitch = data.float64();
            notices_.post({.objectId = message.objectId,
                           .kind = SimNoticeKind::StaticCg,
                           .first = cgToGround,
                           .second = pitch});
            break;
        }
        case request::userTitle:
            onUserTitle(message);
            break;
        case request::userModel:
            onUserModel(message);
            break;
        case request::userOnGround:
            onUserOnGround(message);
            break;
        case request::userState:
            onUserState(message);
            break;
        default:
            break;
    }
}

// Takes one reply through storing, the jump test, the closest airport and the clock. stateMutex_
// is held only for short copies, so other threads reading the user's state do not wait for the
// airport search or a repaint.
void SimClient::onUserState(const ObjectDataMessage& message) {
    DefinitionReader data(message.data);
    UserAircraftState state;
    // The reads must follow the order of the definition: nine floats, then four integers, 104
    // bytes in all. A shorter reply throws before anything is stored.
    state.latitude = data.float64();
    state.longitude = data.float64();
    state.pitch = data.float64();
    state.bank = data.float64();
    state.heading = data.float64();
    // Below sea level this becomes 0; indicatedAltitude keeps its sign.
    state.altitudeFeet = std::max(data.float64(), 0.0);
    state.indicatedAltitude = data.float64();
    state.altitudeAboveGround = data.float64();
    state.groundVelocity = data.float64();
    state.zuluTime = data.int64();
    state.zuluDayOfYear = data.int64();
    state.zuluYear = data.int64();
    state.lightStates = data.int64();

    const common::GeoPoint position{state.latitude, state.longitude};
    common::GeoPoint previous;
    {
        std::lock_guard lock(stateMutex_);
        // This reply carries no ground flag. Without the copy, storing state would wipe out what
        // onUserOnGround wrote.
        state.onGround = user_.onGround;
        user_ = state;
        previous = previousPosition_;
        previousPosition_ = position;
    }
    // A zero position on either side means none was known and must not pass for a jump. Between
    // two replies, moving from latitude 50.0 to 50.2 on one meridian is about 12 nautical miles
    // and ends the flight; 50.1 is about 6 and does not.
    if (nonZero(previous) && nonZero(position) &&
        common::distanceNm(previous, position) > teleportNm) {
        services::log("Teleport");
        newFlight();
    }

    // Takes the place of an empty lookup, which would throw when called. It gives every airport
    // the same distance.
    const airports::NearestStandLookup noStands = [](const airports::AirportCode&,
                                                     const common::GeoPoint&, std::string&) {
        return airports::noStandDistanceNm;
    };
    const airports::CatalogueAirport* closest = closestSearch_.update(
        ctx_.catalogue, position, ctx_.nearestStand ? ctx_.nearestStand : noStands);
    const std::string name = closest != nullptr ? airports::airportLabel(*closest) : std::string();
    bool changed = false;
    {
        std::lock_guard lock(stateMutex_);
        changed = name != closestAirport_;
        closestAirport_ = name;
    }
    // Repaints only for a new name, not for every reply.
    if (changed) repaintStatus();

    simulatorUtcSeconds_ =
        common::unixSecondsFromZulu(state.zuluYear, state.zuluDayOfYear, state.zuluTime);
    // Without a year the seconds are still stored above, but the clock is not set by them.
    if (state.zuluYear > 0) {
        std::lock_guard lock(stateMutex_);
        clock_.observe(simulatorUtcSeconds_, SimulatorClock::Clock::now());
    }
    // The user's object id comes from this reply too, and from then on it is the bound for telling
    // other aircraft apart.
    userObjectId_ = message.objectId;
}

void SimClient::onUserOnGround(const ObjectDataMessage& message) {
    const bool onGround = DefinitionReader(message.data).int64() != 0;
    // The flag is taken only once a position is known, so an early reply cannot satisfy the second
    // wait of handshake. userPositionKnown locks stateMutex_ itself, which is why it is called
    // before the lock below; a std::mutex must not be locked twice by one thread.
    if (userPositionKnown()) {
        {
            std::lock_guard lock(stateMutex_);
            user_.onGround = onGround;
        }
        groundStateKnown_ = true;
    }
    // The simulator's second paces the run's slower schedules.
    ctx_.run.secondTick = true;
}

void SimClient::onUserTitle(const ObjectDataMessage& message) {
    const std::string title = DefinitionReader(message.data).stringV();
    std::string shown;
    {
        std::lock_guard lock(stateMutex_);
        if (!applyUserTitle(identity_, title)) return;
        // Copied under the lock, because the display is updated after it is released.
        shown = identity_.title;
    }
    ctx_.display.update([&shown](status::DisplaySnapshot& d) { d.userTitle = shown; });
    repaintStatus();
}

void SimClient::onUserModel(const ObjectDataMessage& message) {
    std::string model;
    try {
        // A reply shorter than the 32 bytes of the field makes string32 throw, which is turned
        // into a message the user can act on.
        model = DefinitionReader(message.data).string32();
    } catch (const std::exception&) {
        throw UserErrorException(73,
                                 "It looks like you have not selected an aircraft as user vehicle");
    }
    // Worked on as a copy, so the lock is not held while applyUserModel uses the reference data
    // and the message line. Writing the whole identity back loses no title, since onUserTitle runs
    // on this same thread.
    UserAircraftIdentity identity = userIdentity();
    applyUserModel(identity, model, ctx_.referenceData, ctx_.messages);
    {
        std::lock_guard lock(stateMutex_);
        identity_ = identity;
    }
    ctx_.display.update(
        [&identity](status::DisplaySnapshot& d) { d.userWingspanFound = identity.wingspanFound; });
    repaintStatus();
}

// Sorts a reported aircraft three ways. One that is not in addedObjects was known before and may
// become a NearbyAircraft notice. A new one whose id matches no pending creation is only logged. A
// new one that matches is the program's own: it is taken over and announced as live or static.
void SimClient::onNearbyAircraft(const ObjectDataByTypeMessage& message) {
    const ObjectId object = message.objectId;
    if (object <= userObjectId_) return;
    DefinitionReader data(message.data);
    const double aboveGround = data.float64();
    const double groundAltitude = data.float64();
    const std::int64_t onGround = data.int64();
    const std::string atcId = data.string32();

    auto& added = queues_.addedObjects;
    const auto isNew = std::find(added.begin(), added.end(), object);
    if (isNew == added.end()) {
        // An object known before: someone else's traffic near the user, or one of ours.
        if (aboveGround > nearbyCeilingFeet || atcId.empty() || atcId.ends_with('*')) return;
        // In this kind of notice key holds the on-ground value, not an aircraft key.
        notices_.post({.objectId = object,
                       .key = static_cast<std::int32_t>(onGround),
                       .kind = SimNoticeKind::NearbyAircraft,
                       .first = groundAltitude,
                       .second = aboveGround});
        return;
    }
    // Taken out at its first report, so later reports of the same object go the way of known ones.
    added.erase(isNew);

    auto& pending = queues_.pending;
    // An empty id is never looked up, or it could match a pending creation that has no tail
    // number.
    const auto match =
        atcId.empty()
            ? pending.end()
            : std::find_if(pending.begin(), pending.end(),
                           [&atcId](const PendingCreation& p) { return p.tailNumber == atcId; });
    if (match == pending.end()) {
        services::log(
            "just spawned, but not by {}, oid: {}, callsign '{}', altaboveGnd:{:.0f} ft, "
            "onground:{}, gnd_alt:{:.0f} ft",
            programName, object, atcId, aboveGround, onGround, groundAltitude);
        return;
    }
    // Read before erase, which makes match invalid.
    const AircraftKey key = match->key;
    pending.erase(match);
    {
        // Only the program moves its aircraft: take them from the simulator's AI and freeze them.
        std::lock_guard lock(queues_.simLock());
        ops_->aiReleaseControl(object, request::releaseControl);
        // Pushed under the lock that also covers the release, so no other holder of simLock can
        // put an event for this aircraft in between.
        queues_.events.push_back({object, event::freezeLatLonSet, 1});
        queues_.events.push_back({object, event::freezeAltitudeSet, 1});
        queues_.events.push_back({object, event::freezeAttitudeSet, 1});
    }
    // Posted after the takeover, so whoever reads the notice finds the freezes already queued.
    if (isLiveKey(key)) {
        notices_.post({.objectId = object,
                       .key = key,
                       .kind = SimNoticeKind::LiveSpawned,
                       .second = aboveGround});
    } else {
        notices_.post({.objectId = object, .key = key, .kind = SimNoticeKind::StaticSpawned});
    }
}

}  // namespace corv::sim
