#pragma once

class Video_Listing_Form;

// The sorted copies of the video collection behind the video form's short
// listings. Both store the screen, copy every record of G_Records (deleted
// ones included) into G_Sort_Recs, sort the copy, have the form build and
// show its listing, and show record 0. G_Records keeps its order.

// By Fields(key1), ten spaces and Fields(key2), case ignored as the system
// locale compares texts; a slot outside 0..50 counts as empty.
void Video_Sort(Video_Listing_Form &video, int key1, int key2);

// By Video_No, the smaller number first. No Video_No is changed.
void Video_Renumber(Video_Listing_Form &video);
