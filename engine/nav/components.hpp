#pragma once
// Everything game code needs from navigation: the agent component, navmesh
// queries and the service that steps them.
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/nav/navigation_service.hpp"
