#pragma once

class Video_Listing_Form;

// The video form's short listings in a new order. Both store the screen, put
// the sorted copy of the collection (store/video_order.h) into G_Sort_Recs,
// have the form build and show its listing, and show record 0. G_Records
// keeps its order.

// By Fields(key1), ten spaces and Fields(key2) (Videos_By_Fields).
void Video_Sort(Video_Listing_Form &video, int key1, int key2);

// By Video_No, the smaller number first (Videos_By_Number).
void Video_Renumber(Video_Listing_Form &video);
