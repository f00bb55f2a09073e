#pragma once
// Session-wide settings of btdl.so, set with BTSetProperty and read with BTGetProperty as texts.
constexpr int kBtPropertyListenInterfaces = 600;     // "0.0.0.0:6881" by default
constexpr int kBtPropertyOutgoingInterfaces = 601;   // "" (any) by default
constexpr int kBtPropertyMultipleConnectionsPerIp = 602;  // "1" allows several peers on one address
