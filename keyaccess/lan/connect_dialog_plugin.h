/* The interface between the library and its connect-dialog plugin (a small Qt library that
 * the library loads by name only when a display is available, so that programs which never
 * show the dialog never load Qt). All texts are UTF-8. */
#ifndef QORV_CONNECT_DIALOG_PLUGIN_H
#define QORV_CONNECT_DIALOG_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

#define QORV_CONNECT_DIALOG_PLUGIN "qorv_connect_dialog"
#define QORV_CONNECT_DIALOG_ENTRY "qorv_connect_dialog_run"

struct QorvConnectDialogTexts {
  const char* caption;
  const char* server_prompt;
  const char* port_prompt;
  const char* dont_show_again;
  const char* ok;
  const char* exit;
  const char* font;
};

struct QorvConnectDialogFields {
  char server[512];      /* in: shown; out: as edited (at most 99 characters) */
  char port[128];        /* likewise, at most 19 characters */
  int dont_show_again;   /* out: the check box */
};

/* Returned by the entry. */
#define QORV_DIALOG_NOT_SHOWN 0
#define QORV_DIALOG_OK 1
#define QORV_DIALOG_EXIT 2

typedef int (*QorvConnectDialogRun)(const struct QorvConnectDialogTexts* texts,
                                    struct QorvConnectDialogFields* fields);

#ifdef __cplusplus
}
#endif

#endif
