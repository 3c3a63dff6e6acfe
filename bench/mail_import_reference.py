# The plain way to do an import's reading, for bench_mail_import: logs in,
# opens the inbox read-only, asks for the unread messages' UIDs, reads their
# subject, sender, date and Message-ID in pieces of 28 (each to its first 512
# bytes, as the program reads them) and fetches each record mail whole. With
# --marks it does the IMAP work the import does besides: the inbox listed
# (UID, flags and size) fifty messages at a time instead of the search, and
# each record mail marked read on a second connection before the next is
# fetched; with --marks-together as well, but the record mails fetched are
# marked read once all are, in commands of up to 500 (as a client that saves
# what it fetched before marking it would). Prints how many record mails it
# fetched and the seconds it took from connecting to logging out.
import imaplib
import re
import sys
import time

host, port, user, password = sys.argv[1:5]
together = '--marks-together' in sys.argv[5:]
marks = together or '--marks' in sys.argv[5:]
record_subject = re.compile(rb'^Subject: .* is sending you an? .*Record\r?$', re.M | re.I)
start = time.perf_counter()
imap = imaplib.IMAP4(host, int(port))
imap.login(user, password)
typ, data = imap.select('INBOX', readonly=True)
if marks:
    exists = int(data[0])
    uids = []
    for first in range(1, exists + 1, 50):
        typ, data = imap.fetch('%d:%d' % (first, min(first + 49, exists)),
                               '(UID FLAGS RFC822.SIZE)')
        for line in data:
            if b'\\Seen' not in line:
                uids.append(re.search(rb'UID (\d+)', line).group(1))
    marker = imaplib.IMAP4(host, int(port))
    marker.login(user, password)
    marker.select('INBOX')
else:
    typ, data = imap.uid('SEARCH', None, 'UNSEEN')
    uids = data[0].split()
fetched = 0
to_mark = []
for first in range(0, len(uids), 28):
    piece = b','.join(uids[first:first + 28])
    typ, data = imap.uid('FETCH', piece,
                         '(UID BODY.PEEK[HEADER.FIELDS (SUBJECT FROM DATE MESSAGE-ID)]<0.512>)')
    for item in data:
        if not isinstance(item, tuple) or not record_subject.search(item[1]):
            continue
        uid = re.search(rb'UID (\d+)', item[0]).group(1)
        typ, message = imap.uid('FETCH', uid, '(BODY.PEEK[])')
        if typ == 'OK' and isinstance(message[0], tuple):
            fetched += 1
            if together:
                to_mark.append(uid)
            elif marks:
                marker.uid('STORE', uid, '+FLAGS.SILENT', '(\\Seen)')
for first in range(0, len(to_mark), 500):
    marker.uid('STORE', b','.join(to_mark[first:first + 500]), '+FLAGS.SILENT', '(\\Seen)')
if marks:
    marker.logout()
imap.logout()
print(fetched, time.perf_counter() - start)
