/*
 * Passes connection requests on to g_netClient, testing the pointer on each call.
 */
#include "client/net/net_control.h"

#include "client/net/net_client.h"

void NetClientDisconnect() {
    if (g_netClient) g_netClient->Disconnect();
}

void NetClientSuspend() {
    if (g_netClient) g_netClient->Suspend();
}

void NetClientResume() {
    if (g_netClient) g_netClient->Resume();
}
